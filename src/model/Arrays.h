#pragma once
// Arrays of the model, used from index 1 with a fixed upper bound. Element 0 exists and is never
// used. Every access is checked: an index past the bound throws, and the command that caused it
// reports it instead of writing past the end.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace ostrel {

using Integer = std::int64_t;

[[noreturn]] inline void ThrowIndexError(Integer i, Integer ub) {
    throw std::out_of_range("index " + std::to_string(i) + " outside 0.." + std::to_string(ub));
}

// Element types whose zero value is all zero bytes: an array of them is taken from the system
// already zeroed, so that memory is spent only on the elements that are written. The model's
// fixed arrays are mostly empty (a model's particle paths alone may take 7.5 MB, and few models have
// any), and every copy of the model would otherwise write them all. A type of the model opts in by
// a specialization that proves its zero value's bytes (see Vertex).
template <class T> struct ZeroValueIsZeroBytes : std::bool_constant<std::is_arithmetic_v<T>> {};

// Contiguous storage of plain elements. Unlike std::vector it holds bool as real bools, so every
// element can be reached by reference.
template <class T> class Storage {
public:
    Storage() = default;
    explicit Storage(size_t n) : size_(n), data_(n ? Allocate(n) : nullptr) {}
    Storage(const Storage& o) : Storage(o.size_) { std::copy(o.begin(), o.end(), begin()); }
    Storage(Storage&& o) noexcept : size_(std::exchange(o.size_, 0)), data_(std::move(o.data_)) {}
    Storage& operator=(const Storage& o) {
        if (this == &o)
            return *this;
        if (size_ == o.size_) {
            // The same size: copy into the memory already held instead of allocating afresh.
            std::copy(o.begin(), o.end(), begin());
        } else {
            Storage copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    Storage& operator=(Storage&& o) noexcept {
        size_ = std::exchange(o.size_, 0);
        data_ = std::move(o.data_);
        return *this;
    }

    size_t size() const { return size_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    T* begin() { return data_.get(); }
    T* end() { return data_.get() + size_; }
    const T* begin() const { return data_.get(); }
    const T* end() const { return data_.get() + size_; }
    void resize(size_t n) {
        Storage fresh(n);
        std::copy(begin(), begin() + std::min(n, size_), fresh.begin());
        *this = std::move(fresh);
    }
    bool operator==(const Storage& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

private:
    static constexpr bool kZeroed = ZeroValueIsZeroBytes<T>::value;
    static_assert(!kZeroed || (std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>),
                  "zeroed storage holds only elements that need no constructor or destructor to run");

    // n elements of their zero value.
    static T* Allocate(size_t n) {
        if constexpr (kZeroed) {
            void* p = std::calloc(n, sizeof(T));
            if (!p)
                throw std::bad_alloc();
            return static_cast<T*>(p);
        } else {
            return new T[n]();
        }
    }
    struct Release {
        void operator()(T* p) const {
            if constexpr (kZeroed)
                std::free(p);
            else
                delete[] p;
        }
    };

    size_t size_ = 0;
    std::unique_ptr<T[], Release> data_;
};

template <class T> class Array1 {
public:
    Array1() = default;
    explicit Array1(Integer ub) : data_(static_cast<size_t>(ub + 1)) {}

    Integer ub() const { return static_cast<Integer>(data_.size()) - 1; }

    T& operator()(Integer i) {
        if (i < 0 || i > ub())
            ThrowIndexError(i, ub());
        return data_[static_cast<size_t>(i)];
    }
    const T& operator()(Integer i) const {
        if (i < 0 || i > ub())
            ThrowIndexError(i, ub());
        return data_[static_cast<size_t>(i)];
    }

    // Changes the upper bound and keeps the elements that stay.
    void Redim(Integer newUb) { data_.resize(static_cast<size_t>(newUb + 1)); }
    // Sets every element to its zero value, keeping the bound.
    void Clear() { std::fill(data_.begin(), data_.end(), T{}); }

    T* data() { return data_.data(); }
    const T* data() const { return data_.data(); }
    bool operator==(const Array1&) const = default;

private:
    Storage<T> data_;
};

// Two-dimensional array (i, k), both from index 1; row i holds its k values side by side.
template <class T> class Array2 {
public:
    Array2() = default;
    Array2(Integer ub1, Integer ub2)
        : ub1_(ub1), ub2_(ub2), data_(static_cast<size_t>((ub1 + 1) * (ub2 + 1))) {}

    Integer ub1() const { return ub1_; }
    Integer ub2() const { return ub2_; }

    T& operator()(Integer i, Integer k) { return data_[index(i, k)]; }
    const T& operator()(Integer i, Integer k) const { return data_[index(i, k)]; }

    // Pointer to element (i, 0) of row i; the row holds ub2() + 1 elements.
    T* row(Integer i) { return &data_[index(i, 0)]; }
    const T* row(Integer i) const { return &data_[index(i, 0)]; }

    // Changes both bounds and keeps the elements that lie inside both the old and the new bounds.
    void Redim(Integer newUb1, Integer newUb2) {
        if (newUb1 == ub1_ && newUb2 == ub2_)
            return;
        Storage<T> fresh(static_cast<size_t>((newUb1 + 1) * (newUb2 + 1)));
        for (Integer i = 0; i <= std::min(ub1_, newUb1); ++i)
            for (Integer k = 0; k <= std::min(ub2_, newUb2); ++k)
                fresh[static_cast<size_t>(i * (newUb2 + 1) + k)] = (*this)(i, k);
        data_ = std::move(fresh);
        ub1_ = newUb1;
        ub2_ = newUb2;
    }
    void Clear() { std::fill(data_.begin(), data_.end(), T{}); }
    bool operator==(const Array2&) const = default;

private:
    size_t index(Integer i, Integer k) const {
        if (i < 0 || i > ub1_)
            ThrowIndexError(i, ub1_);
        if (k < 0 || k > ub2_)
            ThrowIndexError(k, ub2_);
        return static_cast<size_t>(i * (ub2_ + 1) + k);
    }

    Integer ub1_ = -1;
    Integer ub2_ = -1;
    Storage<T> data_;
};

} // namespace ostrel
