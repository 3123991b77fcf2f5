#include "tests/streams.h"

#include <algorithm>
#include <random>
#include <string>

#include "host/decoder.h"

bytes sample_data(size_t size) {
    std::mt19937 random(1);
    bytes data;
    size_t distances[] = {1, 1, 1, 1};
    while (data.size() < size) {
        for (int n = 1 + random() % 4; n > 0; --n) data.push_back(random() >> random() % 32);

        size_t& distance = distances[random() % 4];
        if (random() % 2)
            distance = 1 + random() % std::max<size_t>(data.size() >> random() % 16, 1);
        const uint32_t longest = random() % 16 ? 12 : std::min<size_t>(400, size / 8 + 1);
        for (int n = random() % longest; n > 0; --n) data.push_back(data[data.size() - distance]);
    }
    data.resize(size);
    return data;
}

bytes xz_stream(const bytes& data, properties props) {
    const scratch_folder folder;
    write_file(folder / "data", data);
    run_command("xz --format=lzma --lzma1=lc=" + std::to_string(props.lc) +
                ",lp=" + std::to_string(props.lp) + ",pb=" + std::to_string(props.pb) + " " +
                folder / "data");
    return read_file(folder / "data.lzma");
}

bytes with_size(bytes stream, uint64_t size) {
    set_stated_size(stream, size);
    return stream;
}
