#pragma once
// A memory resource for node containers that erase: a freed block serves
// the next request of its size, so a set or map whose nodes come from here
// stays within the memory of its largest size, where an arena alone keeps
// every node it ever made. Blocks of up to 128 bytes are carved from
// chunks of the upstream resource, in classes of 16 bytes with a free list
// each; larger requests pass to the upstream. The chunks go back to the
// upstream when the pool ends. Taking and giving back a block is one
// pointer swap, where the standard pool resource searches its chunks.
#include <cstddef>
#include <memory_resource>
#include <new>

namespace graph_jumps {

class node_pool final : public std::pmr::memory_resource {
public:
    explicit node_pool(std::pmr::memory_resource* upstream) : up_(upstream) {}
    ~node_pool() override {
        while (chunk* c = chunks_) {
            chunks_ = c->next;
            up_->deallocate(c, c->size, grain);
        }
    }
    node_pool(const node_pool&) = delete;
    node_pool& operator=(const node_pool&) = delete;

private:
    static constexpr std::size_t grain = 16, classes = 8, max_chunk = 1 << 20;
    struct block {
        block* next;
    };
    struct alignas(grain) chunk {  // at the start of every chunk
        chunk* next;
        std::size_t size;
    };
    static bool pooled(std::size_t bytes, std::size_t align) { return bytes <= grain * classes && align <= grain; }
    static std::size_t class_of(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / grain; }

    void* do_allocate(std::size_t bytes, std::size_t align) override {
        if (!pooled(bytes, align)) return up_->allocate(bytes, align);
        const std::size_t k = class_of(bytes);
        if (block* b = free_[k]) {
            free_[k] = b->next;
            return b;
        }
        const std::size_t size = (k + 1) * grain;
        if (static_cast<std::size_t>(end_ - next_) < size) {  // the chunk's rest is left unused
            chunks_ = ::new (up_->allocate(chunk_size_, grain)) chunk{chunks_, chunk_size_};
            next_ = reinterpret_cast<std::byte*>(chunks_ + 1);
            end_ = reinterpret_cast<std::byte*>(chunks_) + chunk_size_;
            if (chunk_size_ < max_chunk) chunk_size_ *= 2;
        }
        void* p = next_;
        next_ += size;
        return p;
    }

    void do_deallocate(void* p, std::size_t bytes, std::size_t align) override {
        if (!pooled(bytes, align)) return up_->deallocate(p, bytes, align);
        const std::size_t k = class_of(bytes);
        free_[k] = ::new (p) block{free_[k]};
    }

    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    std::pmr::memory_resource* up_;
    block* free_[classes] = {};
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    chunk* chunks_ = nullptr;
    std::size_t chunk_size_ = 1 << 12;
};

}  // namespace graph_jumps
