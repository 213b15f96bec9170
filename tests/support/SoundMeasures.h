#pragma once
// Figures measured on rendered sound, as tools/sound_figures.py measures them on a WAV file.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace SoundMeasures {

// Pearson correlation of a[from..from+n) and b[from2..from2+n), 0 when either is silent.
inline double Correlation(const std::vector<float>& a, std::size_t from, const std::vector<float>& b, std::size_t from2,
                          std::size_t n) {
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = from + i < a.size() ? a[from + i] : 0.0, y = from2 + i < b.size() ? b[from2 + i] : 0.0;
        sa += x, sb += y, saa += x * x, sbb += y * y, sab += x * y;
    }
    const double N = static_cast<double>(n);
    const double va = saa - sa * sa / N, vb = sbb - sb * sb / N;
    return va > 1e-12 && vb > 1e-12 ? (sab - sa * sb / N) / std::sqrt(va * vb) : 0.0;
}

// The strongest correlation of two clips at any offset of up to `maxLag` samples either way, over
// the longer clip's length: what makes two sounds the same sample whatever their timing.
inline double ClipCorrelation(const std::vector<float>& a, const std::vector<float>& b, std::size_t maxLag = 441) {
    const std::size_t n = std::max(a.size(), b.size());
    double best = 0;
    for (std::size_t lag = 0; lag <= maxLag; lag += 3) {
        best = std::max(best, std::fabs(Correlation(a, lag, b, 0, n)));
        best = std::max(best, std::fabs(Correlation(a, 0, b, lag, n)));
    }
    return best;
}

// Samples at the 16-bit file's full scale.
inline int FullScale(const std::vector<float>& s) {
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](float v) { return std::lround(std::fabs(v) * 32767) >= 32767; }));
}

inline float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

inline double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    to = std::min(to, s.size());
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

}  // namespace SoundMeasures
