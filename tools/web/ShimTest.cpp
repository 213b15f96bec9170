// The browser build's library shims (tools/web/include) against what the desktop's libstdc++ does,
// run under node by tools/web/test.cjs. Prints one "ok"/"FAIL" line per case.
#include <charconv>
#include <coroutine>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace {

// Check only counts a failed case, so the later cases still run; main turns a nonzero count into
// exit status 1.
int failures = 0;
void Check(bool ok, const char* what) {
    std::printf("%s shim: %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok) ++failures;
}

struct Case {
    const char* text;
    std::errc ec;
    int used;      // characters read
    double value;  // when ec is success
};

template <class T>
void FromChars(const char* type) {
    // Parsing stops at the first character that does not fit: "0x1p3" yields 0 with one character
    // used, since the default format takes no hex prefix, while "1e999" uses all five although its
    // value is out of range.
    const Case cases[] = {
        {"2.5", std::errc{}, 3, 2.5},          {"-0.25", std::errc{}, 5, -0.25},
        {"1e3", std::errc{}, 3, 1000},         {"1.5x", std::errc{}, 3, 1.5},
        {" 1", std::errc::invalid_argument, 0, 0}, {"+1", std::errc::invalid_argument, 0, 0},
        {"abc", std::errc::invalid_argument, 0, 0}, {"", std::errc::invalid_argument, 0, 0},
        {"0x1p3", std::errc{}, 1, 0},          {"1e999", std::errc::result_out_of_range, 5, 0},
    };
    for (const Case& c : cases) {
        // No case expects -7, so finding it intact after an error proves that from_chars left the
        // value alone.
        T value = -7;
        auto r = std::from_chars(c.text, c.text + std::strlen(c.text), value);
        bool ok = r.ec == c.ec && r.ptr - c.text == c.used &&
                  (c.ec != std::errc{} ? value == T(-7) : value == T(c.value));
        char what[96];
        std::snprintf(what, sizeof what, "from_chars<%s>(\"%s\")", type, c.text);
        Check(ok, what);
    }
}

struct Task {
    struct promise_type {
        int* out = nullptr;
        Task get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // The body waits for the first resume, so steps is still 0 when Count returns.
        std::suspend_always initial_suspend() { return {}; }
        // Stopping here keeps the finished frame alive, so done() stays valid and main must call
        // destroy().
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

// The frame holds a reference, so the caller's counter must outlive the coroutine's last resume.
Task Count(int& steps) {
    ++steps;
    co_await std::suspend_always{};
    ++steps;
}

}  // namespace

int main() {
    FromChars<float>("float");
    FromChars<double>("double");
    int steps = 0;
    Task t = Count(steps);
    t.handle.resume();
    const bool paused = steps == 1 && !t.handle.done();
    t.handle.resume();
    Check(paused && steps == 2 && t.handle.done(), "a coroutine suspends and resumes");
    t.handle.destroy();
    return failures ? 1 : 0;
}
