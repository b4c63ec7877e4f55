// A sequence with access, insertion and removal by position in O(log n): a
// B+-tree whose inner nodes count the elements below each child and keep a
// copy of each child's first element, so that a binary search by element
// descends the tree once. Lists and maps keep their elements in it, so that
// inserting anywhere never moves the elements after the insertion point.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

namespace ludora {

template <class T>
class IndexedSequence {
 public:
  IndexedSequence() = default;
  IndexedSequence(const IndexedSequence& o) : root_(o.root_ ? Clone(*o.root_) : nullptr), size_(o.size_) {}
  IndexedSequence(IndexedSequence&& o) noexcept : root_(std::move(o.root_)), size_(o.size_) { o.clear(); }
  IndexedSequence& operator=(const IndexedSequence& o) {
    if (this != &o) *this = IndexedSequence(o);
    return *this;
  }
  IndexedSequence& operator=(IndexedSequence&& o) noexcept {
    if (this != &o) {
      root_ = std::move(o.root_);
      size_ = o.size_;
      Forget();
      o.clear();
    }
    return *this;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() {
    root_.reset();
    size_ = 0;
    Forget();
  }

  // Element i < size().
  const T& operator[](size_t i) const {
    const Node* leaf = LeafAt(i);
    return leaf->items[i];
  }
  const T& back() const { return (*this)[size_ - 1]; }

  // Calls f(element i) to change element i < size() in place.
  template <class F>
  void update(size_t i, F&& f) {
    Update(*root_, i, f);
  }

  // Inserts before position i <= size().
  void insert(size_t i, T value) {
    if (!root_) root_ = std::make_unique<Node>();
    if (std::unique_ptr<Node> sibling = Insert(*root_, i, std::move(value), true)) {
      auto root = std::make_unique<Node>();
      root->leaf = false;
      root->counts = {Count(*root_), Count(*sibling)};
      root->firsts = {First(*root_), First(*sibling)};
      root->children.push_back(std::move(root_));
      root->children.push_back(std::move(sibling));
      root_ = std::move(root);
    }
    ++size_;
    Forget();
  }
  void push_back(T value) { insert(size_, std::move(value)); }

  // Removes element i < size().
  void erase(size_t i) {
    --size_;
    Forget();
    if (size_ == 0) {
      root_.reset();
      return;
    }
    Erase(*root_, i);
    if (!root_->leaf && root_->children.size() == 1) root_ = std::move(root_->children[0]);
  }

  // The first position whose element fails `pred`, for a `pred` that holds
  // on a prefix of the sequence: a binary search in O(log n). Whatever
  // `pred` is, the element before the result satisfies it and the element at
  // the result does not (where they exist).
  template <class Pred>
  size_t partition_point(Pred pred) const {
    if (!root_) return 0;
    size_t offset = 0;
    const Node* n = root_.get();
    while (!n->leaf) {
      // The child after which the first elements stop satisfying pred.
      const size_t c = FirstFailing(n->firsts, 1, pred) - 1;
      for (size_t j = 0; j < c; ++j) offset += n->counts[j];
      n = n->children[c].get();
    }
    return offset + FirstFailing(n->items, 0, pred);
  }

  // Calls f(element) in order while it returns true; false when it stopped.
  template <class F>
  bool for_each(F&& f) const {
    return !root_ || Visit(*root_, f);
  }

  std::vector<T> to_vector() const {
    std::vector<T> out;
    out.reserve(size_);
    for_each([&](const T& v) {
      out.push_back(v);
      return true;
    });
    return out;
  }

  void assign(std::vector<T> items) {
    clear();
    for (T& v : items) push_back(std::move(v));
  }

 private:
  static constexpr size_t kLeafMax = 64;
  static constexpr size_t kLeafMin = 16;
  static constexpr size_t kInnerMax = 32;
  static constexpr size_t kInnerMin = 8;

  struct Node {
    bool leaf = true;
    std::vector<T> items;                         // a leaf's elements
    std::vector<std::unique_ptr<Node>> children;  // an inner node's children
    std::vector<size_t> counts;                   // elements below each child
    std::vector<T> firsts;                        // each child's first element
  };

  // The first index from `from` whose element fails pred, by binary search.
  template <class Pred>
  static size_t FirstFailing(const std::vector<T>& v, size_t from, Pred& pred) {
    size_t low = from;
    size_t high = v.size();
    while (low < high) {
      const size_t mid = low + (high - low) / 2;
      if (pred(v[mid]))
        low = mid + 1;
      else
        high = mid;
    }
    return low;
  }

  // Nodes are never empty, but for a root leaf.
  static const T& First(const Node& n) { return n.leaf ? n.items.front() : n.firsts.front(); }

  static size_t Count(const Node& n) {
    return n.leaf ? n.items.size() : std::accumulate(n.counts.begin(), n.counts.end(), size_t{0});
  }
  static size_t Width(const Node& n) { return n.leaf ? n.items.size() : n.children.size(); }
  static size_t MaxWidth(const Node& n) { return n.leaf ? kLeafMax : kInnerMax; }
  static size_t MinWidth(const Node& n) { return n.leaf ? kLeafMin : kInnerMin; }

  static std::unique_ptr<Node> Clone(const Node& n) {
    auto copy = std::make_unique<Node>();
    copy->leaf = n.leaf;
    copy->items = n.items;
    copy->counts = n.counts;
    copy->firsts = n.firsts;
    copy->children.reserve(n.children.size());
    for (const auto& child : n.children) copy->children.push_back(Clone(*child));
    return copy;
  }

  // The child of an inner node that holds position i, which becomes the
  // position inside that child. When inserting, i may be a child's end.
  static size_t ChildFor(const Node& n, size_t& i, bool inserting) {
    size_t c = 0;
    const size_t last = n.children.size() - 1;
    while (c < last && (inserting ? i > n.counts[c] : i >= n.counts[c])) i -= n.counts[c++];
    return c;
  }

  // Moves the part of an overfull node after `keep` entries into a new right
  // sibling.
  static std::unique_ptr<Node> Split(Node& n, size_t keep) {
    auto right = std::make_unique<Node>();
    right->leaf = n.leaf;
    auto move_tail = [keep](auto& from, auto& to) {
      to.assign(std::make_move_iterator(from.begin() + keep), std::make_move_iterator(from.end()));
      from.erase(from.begin() + keep, from.end());
    };
    if (n.leaf) {
      move_tail(n.items, right->items);
    } else {
      move_tail(n.children, right->children);
      move_tail(n.counts, right->counts);
      move_tail(n.firsts, right->firsts);
    }
    return right;
  }

  // Appending at the very end keeps the left node full, so that a sequence
  // built by appends has full nodes; anywhere else a node splits in halves.
  static std::unique_ptr<Node> SplitIfFull(Node& n, bool appended) {
    if (Width(n) <= MaxWidth(n)) return nullptr;
    return Split(n, appended ? MaxWidth(n) : Width(n) / 2);
  }

  static std::unique_ptr<Node> Insert(Node& n, size_t i, T&& value, bool rightmost) {
    if (n.leaf) {
      const bool appended = rightmost && i == n.items.size();
      n.items.insert(n.items.begin() + static_cast<std::ptrdiff_t>(i), std::move(value));
      return SplitIfFull(n, appended);
    }
    const size_t c = ChildFor(n, i, true);
    const bool last = c + 1 == n.children.size();
    std::unique_ptr<Node> sibling = Insert(*n.children[c], i, std::move(value), rightmost && last);
    ++n.counts[c];
    n.firsts[c] = First(*n.children[c]);
    if (sibling) AdoptSibling(n, c, std::move(sibling));
    return SplitIfFull(n, rightmost && last);
  }

  // Places `sibling`, split off child c, right after it.
  static void AdoptSibling(Node& n, size_t c, std::unique_ptr<Node> sibling) {
    const auto at = static_cast<std::ptrdiff_t>(c + 1);
    const size_t moved = Count(*sibling);
    n.counts[c] -= moved;
    n.firsts.insert(n.firsts.begin() + at, First(*sibling));
    n.children.insert(n.children.begin() + at, std::move(sibling));
    n.counts.insert(n.counts.begin() + at, moved);
  }

  static void RemoveChild(Node& n, size_t c) {
    const auto at = static_cast<std::ptrdiff_t>(c);
    n.children.erase(n.children.begin() + at);
    n.counts.erase(n.counts.begin() + at);
    n.firsts.erase(n.firsts.begin() + at);
  }

  // Erases element i of a node that holds more than that one element.
  static void Erase(Node& n, size_t i) {
    if (n.leaf) {
      n.items.erase(n.items.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
    const size_t c = ChildFor(n, i, false);
    if (n.counts[c] == 1) {  // the child would be empty
      RemoveChild(n, c);
      return;
    }
    Erase(*n.children[c], i);
    --n.counts[c];
    n.firsts[c] = First(*n.children[c]);
    if (Width(*n.children[c]) < MinWidth(*n.children[c])) Rebalance(n, c);
  }

  template <class F>
  static void Update(Node& n, size_t i, F& f) {
    if (n.leaf) {
      f(n.items[i]);
      return;
    }
    const size_t c = ChildFor(n, i, false);
    Update(*n.children[c], i, f);
    n.firsts[c] = First(*n.children[c]);
  }

  // Joins the underfull child c with a neighbour, and splits the pair in
  // halves again when it is too wide for one node.
  static void Rebalance(Node& n, size_t c) {
    if (n.children.size() < 2) return;
    const size_t l = c + 1 < n.children.size() ? c : c - 1;
    Node& a = *n.children[l];
    Node& b = *n.children[l + 1];
    auto append = [](auto& to, auto& from) {
      to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    };
    if (a.leaf) {
      append(a.items, b.items);
    } else {
      append(a.children, b.children);
      append(a.counts, b.counts);
      append(a.firsts, b.firsts);
    }
    n.counts[l] += n.counts[l + 1];
    RemoveChild(n, l + 1);
    n.firsts[l] = First(a);
    if (Width(a) > MaxWidth(a)) AdoptSibling(n, l, Split(a, Width(a) / 2));
  }

  template <class F>
  static bool Visit(const Node& n, F& f) {
    if (n.leaf) {
      for (const T& v : n.items)
        if (!f(v)) return false;
      return true;
    }
    for (const auto& child : n.children)
      if (!Visit(*child, f)) return false;
    return true;
  }

  // The leaf holding position i; i becomes the position inside it. The last
  // leaf found is remembered, so walking the sequence in order is O(1) per step.
  const Node* LeafAt(size_t& i) const {
    if (cached_leaf_ && i >= cached_start_ && i - cached_start_ < cached_leaf_->items.size()) {
      i -= cached_start_;
      return cached_leaf_;
    }
    const size_t wanted = i;
    const Node* n = root_.get();
    while (!n->leaf) n = n->children[ChildFor(*n, i, false)].get();
    cached_leaf_ = n;
    cached_start_ = wanted - i;
    return n;
  }
  void Forget() { cached_leaf_ = nullptr; }

  std::unique_ptr<Node> root_;
  size_t size_ = 0;
  mutable const Node* cached_leaf_ = nullptr;
  mutable size_t cached_start_ = 0;
};

}  // namespace ludora
