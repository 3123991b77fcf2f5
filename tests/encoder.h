// Writes exactly the steps that a test asks for, valid or not, with any properties. It shares
// nothing with the decoder: its probabilities are found by name, not by a layout of cells.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/streams.h"

class encoder {
public:
    explicit encoder(properties props = {}) : props_(props) {}

    encoder& literal(uint8_t byte);
    encoder& literals(std::string_view text);
    encoder& match(uint32_t distance, uint32_t count);
    encoder& repeat(int which, uint32_t count);  // of the four latest distances
    encoder& repeat_one_byte();
    encoder& end_marker() { return match(0, 2); }

    // What the steps so far decode to. A byte from before the first counts as 0.
    const bytes& data() const { return data_; }

    // The byte that would continue the latest match.
    uint8_t guess() const { return byte_back(distances_[0]); }

    // The stream, with no byte more than a decoder needs.
    bytes stream(uint64_t stated_size) const;
    bytes stream() const { return stream(data_.size()); }

private:
    using context = std::pair<std::string, std::vector<uint32_t>>;

    void bit(const context& name, bool value);
    void direct_bit(bool value);
    void tree(context name, int bits, uint32_t value, bool reversed = false);
    void length(const std::string& coder, uint32_t count);
    void add_to_low(uint32_t amount);
    void normalize();

    uint32_t pos_state() const { return data_.size() % (1 << props_.pb); }
    uint8_t byte_back(uint32_t distance) const;
    void copy(uint32_t count, uint32_t state_after_literal, uint32_t state_after_match);

    properties props_;
    bytes data_;
    uint32_t state_ = 0;
    std::array<uint32_t, 4> distances_ = {1, 1, 1, 1};

    std::map<context, uint32_t> chances_;
    bytes low_ = bytes(5);  // the interval's low end in full, as a big-endian number
    uint32_t range_ = UINT32_MAX;
};

// A valid mixture of every kind of step.
encoder random_steps(properties props, int steps);
