#pragma once
// A growable array whose entries never move: block k holds first << k
// entries, so growing allocates one more block and copies nothing, and the
// blocks hold at most twice the most entries held at once plus the first
// block. An entry is made when it is appended and destroyed by clear(),
// which keeps the blocks for the next use, as a vector keeps its capacity.
#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace top_solvers {

template <class T>
class block_array {
public:
    block_array() = default;
    block_array(const block_array&) = delete;
    block_array& operator=(const block_array&) = delete;
    ~block_array() {
        clear();
        for (std::size_t k = 0; k < blocks_.size(); ++k) std::allocator<T>().deallocate(blocks_[k], first << k);
    }

    std::size_t size() const { return size_; }

    // Entry i < size(): block k = bit_width(i / first + 1) - 1, which
    // starts at entry first * (2^k - 1).
    T& operator[](std::size_t i) {
        assert(i < size_);
        const std::size_t k = static_cast<std::size_t>(std::bit_width(i / first + 1)) - 1;
        return blocks_[k][i + first - (first << k)];
    }

    T& back() {
        assert(size_ > 0);
        return next_[-1];
    }

    // Appends an entry made from `a`. On a failed allocation nothing changes.
    template <class... A>
    T& emplace_back(A&&... a) {
        if (next_ == end_) next_block();
        T* p = ::new (static_cast<void*>(next_)) T(std::forward<A>(a)...);
        ++next_;
        ++size_;
        return *p;
    }

    // Destroys every entry; the blocks stay.
    void clear() {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (std::size_t k = 0, left = size_; left > 0; ++k) {
                const std::size_t in_block = std::min(left, first << k);
                std::destroy_n(blocks_[k], in_block);
                left -= in_block;
            }
        }
        size_ = 0;
        block_ = 0;
        next_ = end_ = nullptr;
    }

private:
    static constexpr std::size_t first = 64;

    // Moves the cursor to the start of the next block, made if it is not there yet.
    void next_block() {
        const std::size_t k = next_ ? block_ + 1 : 0;
        if (k == blocks_.size()) {
            blocks_.reserve(k + 1);  // so that the push below cannot fail once the block is had
            blocks_.push_back(std::allocator<T>().allocate(first << k));
        }
        block_ = k;
        next_ = blocks_[k];
        end_ = next_ + (first << k);
    }

    std::vector<T*> blocks_;
    std::size_t size_ = 0;
    std::size_t block_ = 0;  // the block the cursor is in
    T* next_ = nullptr;      // where the next entry goes
    T* end_ = nullptr;       // the end of the cursor's block
};

}  // namespace top_solvers
