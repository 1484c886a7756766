// The snake's cells, head first, in a ring: a step adds a head and drops the tail in constant
// time, and a count of segments per board cell answers "is this cell the snake's" at once.
//
// Cells may lie off the board (the run out through a door) and several segments may share a
// cell (a snake laid out stacked); the count keeps both right. The ring is sized for the whole
// board from the start, so a game never makes it grow.
#pragma once

#include <algorithm>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "core/cell.hpp"

static_assert(GRID_H <= 32, "a board column is held in 32 bits");

class SnakeBody {
 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Cell;
    using difference_type = std::ptrdiff_t;
    using pointer = const Cell*;
    using reference = const Cell&;

    const_iterator() = default;
    reference operator*() const { return (*body_)[i_]; }
    pointer operator->() const { return &(*body_)[i_]; }
    reference operator[](difference_type n) const { return (*body_)[i_ + n]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++i_;
      return old;
    }
    const_iterator& operator--() {
      --i_;
      return *this;
    }
    const_iterator operator--(int) {
      const_iterator old = *this;
      --i_;
      return old;
    }
    const_iterator& operator+=(difference_type n) {
      i_ += n;
      return *this;
    }
    const_iterator& operator-=(difference_type n) {
      i_ -= n;
      return *this;
    }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return a.i_ - b.i_;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }
    auto operator<=>(const const_iterator& o) const { return i_ <=> o.i_; }

   private:
    friend class SnakeBody;
    const_iterator(const SnakeBody* body, difference_type i) : body_(body), i_(i) {}
    const SnakeBody* body_ = nullptr;
    difference_type i_ = 0;
  };
  using iterator = const_iterator;  // cells change only through the body's own operations
  using value_type = Cell;
  using size_type = std::size_t;

  SnakeBody() : ring_(INITIAL_CAPACITY) {}
  SnakeBody(std::initializer_list<Cell> cells) : SnakeBody() { assign(cells.begin(), cells.end()); }

  SnakeBody& operator=(std::initializer_list<Cell> cells) {
    assign(cells.begin(), cells.end());
    return *this;
  }
  SnakeBody& operator=(const std::vector<Cell>& cells) {
    assign(cells.begin(), cells.end());
    return *this;
  }
  // Replaces the cells with those of [first, last), head first.
  template <class It>
  void assign(It first, It last) {
    clear();
    for (; first != last; ++first) push_back(*first);
  }

  // ---- Reading, head first ---------------------------------------------------------------------
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Cell& operator[](std::size_t i) const { return ring_[(head_ + i) & mask()]; }
  const Cell& front() const { return ring_[head_]; }
  const Cell& back() const { return (*this)[size_ - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, static_cast<std::ptrdiff_t>(size_)}; }
  std::vector<Cell> to_vector() const { return {begin(), end()}; }

  // How many segments lie on `c`: at once on the board, by a walk over the cells off it.
  int count(Cell c) const {
    if (in_board(c)) return static_cast<int>(counts_[cell_index(c)]);
    if (off_board_ == 0) return 0;
    return static_cast<int>(std::count(begin(), end(), c));
  }
  bool contains(Cell c) const {
    if (in_board(c)) return (columns_[c.x] >> c.y) & 1u;
    return off_board_ != 0 && std::find(begin(), end(), c) != end();
  }
  // The board cells the snake covers as GRID_W columns of bits: bit y of column x is (x, y).
  const std::uint32_t* columns() const { return columns_; }

  // ---- Changing --------------------------------------------------------------------------------
  void push_front(Cell c) {
    if (size_ == ring_.size()) grow();
    head_ = (head_ + ring_.size() - 1) & mask();
    ring_[head_] = c;
    ++size_;
    add(c);
  }
  void push_back(Cell c) {
    if (size_ == ring_.size()) grow();
    ring_[(head_ + size_) & mask()] = c;
    ++size_;
    add(c);
  }
  void pop_back() {
    --size_;
    remove(ring_[(head_ + size_) & mask()]);
  }
  void clear() {
    std::fill(std::begin(counts_), std::end(counts_), std::uint32_t{0});
    std::fill(std::begin(columns_), std::end(columns_), 0u);
    off_board_ = 0;
    size_ = 0;
    head_ = 0;
  }

  bool operator==(const SnakeBody& o) const {
    return std::equal(begin(), end(), o.begin(), o.end());
  }
  bool operator==(const std::vector<Cell>& o) const {
    return std::equal(begin(), end(), o.begin(), o.end());
  }

 private:
  // The smallest power of two above the board's cell count: a snake filling the board and the new
  // head of its next step.
  static constexpr std::size_t INITIAL_CAPACITY = std::bit_ceil(std::size_t{BOARD_CELLS} + 1);

  std::size_t mask() const { return ring_.size() - 1; }
  void add(Cell c) {
    if (!in_board(c)) {
      ++off_board_;
    } else if (counts_[cell_index(c)]++ == 0) {
      columns_[c.x] |= 1u << c.y;
    }
  }
  void remove(Cell c) {
    if (!in_board(c)) {
      --off_board_;
    } else if (--counts_[cell_index(c)] == 0) {
      columns_[c.x] &= ~(1u << c.y);
    }
  }
  // Doubles the ring, the cells kept in order from its start: only for a snake longer than the
  // board can hold, which a game never has.
  void grow() {
    std::vector<Cell> bigger(ring_.size() * 2);
    for (std::size_t i = 0; i < size_; ++i) bigger[i] = (*this)[i];
    ring_.swap(bigger);
    head_ = 0;
  }

  std::vector<Cell> ring_;  // a power of two long
  std::size_t head_ = 0;    // the head's slot
  std::size_t size_ = 0;
  std::uint32_t counts_[BOARD_CELLS] = {};
  std::uint32_t columns_[GRID_W] = {};
  std::size_t off_board_ = 0;  // segments off the board
};
