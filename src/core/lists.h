#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

// A 1-based list of up to 2001 integers, allocated whole; it never grows.
class tseqlist {
public:
    static constexpr int32_t capacity = 2001;

    int32_t count() const { return itemcount; }
    void add(int32_t v);
    void clear() { itemcount = 0; }
    // False until some list of the process is first given a value: until then every list is as
    // the program started it, empty, without reading it. A list holds values through add() only.
    static bool any_added() { return any_added_.load(std::memory_order_relaxed); }
    // Item i for 1 <= i <= count, -1 for any other i.
    int32_t get(int32_t i) const { return i >= 1 && i <= itemcount ? items[size_t(i)] : -1; }
    bool contains(int32_t v) const;

    std::array<int32_t, capacity + 1> items{};  // slot 0 unused
    int32_t itemcount = 0;

private:
    static inline std::atomic<bool> any_added_{false};
};

struct tsortentry {
    int32_t id = -1;      // insertion number, travels with the entry when sorted
    float value = -1.0f;  // the sort key
    int32_t data = 0;
};

// Up to 2001 (id, value, data) entries with a stable sort by value.
class tsortseqlist {
public:
    static constexpr int32_t capacity = 2001;

    int32_t count() const { return len; }
    void add(float value);
    void adddata(int32_t data, float value);
    void clear() { len = 0; }
    void sort(bool descending);
    // Entry n for 1 <= n <= count; otherwise id -1, value -1.0, data 0.
    tsortentry get(int32_t n) const;

    std::array<tsortentry, capacity + 1> entries{};  // slot 0 unused
    int32_t len = 0;
};
