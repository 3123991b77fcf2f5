// A strict model of the serial port, for the host tests and the emulated board. It throws on
// anything that would lose a character or touch the firmware's settings.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class serial_port {
public:
    uint32_t load(uint32_t offset) {
        if (offset != LINE_STATUS)
            throw std::runtime_error("a load from an absent serial register");
        seen_empty_ = busy_polls_ == 0;
        if (seen_empty_) return HOLDING_EMPTY;
        --busy_polls_;
        return ~HOLDING_EMPTY;  // every other bit set, to catch a wrong mask
    }

    void store(uint32_t offset, uint32_t word) {
        if (offset != HOLDING) throw std::runtime_error("a store to an absent serial register");
        if (!seen_empty_) throw std::runtime_error("a character sent without waiting for the port");
        last_word_ = word;
        wire_ += static_cast<char>(word);
        seen_empty_ = false;
        busy_polls_ = wire_.size() % 3;
    }

    const std::string& wire() const { return wire_; }
    uint32_t last_word() const { return last_word_; }

    // Whether a poll since the last character has found the holding register empty.
    bool seen_empty() const { return seen_empty_; }

private:
    // Spelt out, so that a wrong constant in the loader's header cannot agree with itself.
    static constexpr uint32_t HOLDING = 0x00, LINE_STATUS = 0x14, HOLDING_EMPTY = 0x20;

    std::string wire_;
    uint32_t last_word_ = 0;
    unsigned busy_polls_ = 2;  // the firmware's last character is still on its way
    bool seen_empty_ = false;
};
