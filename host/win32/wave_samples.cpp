#include "host/win32/wave_samples.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <mmreg.h>

#include "host/runtime/wav_layout.h"

namespace morvaine {

std::optional<WaveSamples> waveSamples(const std::vector<unsigned char>& file) {
    const std::optional<WavLayout> layout = readWavLayout(file);
    if (!layout) return std::nullopt;
    WaveSamples s;
    s.format = checkedFormat(file, *layout);
    // 16 bytes of plain PCM get a cbSize of 0; a longer chunk holds its own.
    if (s.format.size() < sizeof(WAVEFORMATEX)) s.format.resize(sizeof(WAVEFORMATEX), 0);
    const auto data = file.begin() + static_cast<std::ptrdiff_t>(layout->dataAt);
    s.data.assign(data, data + static_cast<std::ptrdiff_t>(layout->dataSize));
    return s;
}

}  // namespace morvaine
