/*
 * Judges the raw bytes of a property list and gives a yes, or a no with a reason, without building
 * a tree. For binary input a short-lived BinaryList reads the trailer, sizes its per-object state
 * and walks from the top object, loading objects one at a time and following their references. The
 * trailer bounds must be settled first, since later reads rely on the table position, entry sizes
 * and count taken from it. XML input gets one pass over the text that looks only at dict and array
 * tags. Both paths share the depth limit, while the node limit applies to binary lists alone.
 */
#include "engine/resources/PlistInputCheck.h"

#include <cstring>
#include <vector>

namespace engine::plist_check {
namespace {

constexpr size_t kHeaderSize = 8;
constexpr size_t kTrailerSize = 32;

// Most significant byte first: 01 02 gives 1 * 256 + 2 = 258. Callers keep `bytes` at 8 or less,
// as a ninth byte would shift the first one out, and check the range themselves.
uint64_t readBigEndian(const uint8_t* p, size_t bytes) {
  uint64_t value = 0;
  for (size_t i = 0; i < bytes; ++i) value = (value << 8) | p[i];
  return value;
}

// The object table of one binary list, and the walk over it.
class BinaryList {
 public:
  // Keeps the pointer without copying, so the bytes must outlive the object.
  BinaryList(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool check(std::string& why) {
    // Must come first: the trailer pointer is formed by stepping 32 bytes back from the end. 39
    // bytes fail here, 40 go on.
    if (size_ < kHeaderSize + kTrailerSize) return fail(why, "too short for a binary list");
    const uint8_t* trailer = data_ + size_ - kTrailerSize;
    offsetSize_ = trailer[6];
    refSize_ = trailer[7];
    const uint64_t count = readBigEndian(trailer + 8, 8);
    const uint64_t top = readBigEndian(trailer + 16, 8);
    const uint64_t tableOffset = readBigEndian(trailer + 24, 8);
    // Besides bounding what readBigEndian() can hold, the lower limit keeps zero out of the
    // divisions below and in fits().
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) {
      return fail(why, "offset or reference size out of range");
    }
    const size_t objectsEnd = size_ - kTrailerSize;
    // The entry count is compared by division, because count * offsetSize_ could wrap for a huge
    // count. With 100 bytes, objectsEnd is 68; a table at 60 with 2-byte entries has room for 4.
    // The test of tableOffset against objectsEnd must precede the subtraction. Passing also caps
    // count below the input size, which bounds the two vectors allocated next.
    if (count == 0 || top >= count || tableOffset < kHeaderSize || tableOffset > objectsEnd ||
        count > (objectsEnd - tableOffset) / offsetSize_) {
      return fail(why, "object table out of bounds");
    }
    count_ = size_t(count);
    table_ = data_ + tableOffset;
    // Objects have to lie before the offset table, so the member ends where the table starts,
    // unlike the local objectsEnd, which is where the trailer starts.
    objectsEnd_ = size_t(tableOffset);
    state_.assign(count_, State::Unseen);
    nodes_.assign(count_, 0);
    return walk(size_t(top), why);
  }

 private:
  // Open means on the current path; Done means the whole subtree was checked and its node count
  // stored.
  enum class State : uint8_t { Unseen, Open, Done };

  struct Object {
    uint8_t type = 0;
    size_t children = 0;    // references that follow the marker
    size_t childrenAt = 0;  // where they start
  };

  static bool fail(std::string& why, const char* reason) {
    why = reason;
    return false;
  }

  // A marker's length: in its low nibble, or an integer object right after it.
  bool readLength(size_t& at, uint8_t info, uint64_t& length) const {
    // `at` ends up on the first content byte. For marker 0x5F followed by 0x10 0x14, info is 15,
    // the integer is one byte wide, length becomes 20 and `at` moves by two.
    if (info != 0xF) {
      length = info;
      return true;
    }
    if (at >= objectsEnd_) return false;
    const uint8_t marker = data_[at++];
    // Integers of 1, 2, 4 or 8 bytes are accepted; a 16-byte one would not fit the 64-bit length.
    if ((marker >> 4) != 0x1 || (marker & 0xF) > 3) return false;
    const size_t bytes = size_t(1) << (marker & 0xF);
    if (bytes > objectsEnd_ - at) return false;
    length = readBigEndian(data_ + at, bytes);
    at += bytes;
    return true;
  }

  // Needs at <= objectsEnd_, or the subtraction wraps. Dividing avoids overflow in count * unit:
  // with 10 bytes left and unit 2, a count of 5 fits and 6 does not.
  bool fits(size_t at, uint64_t count, uint64_t unit) const {
    return unit != 0 && count <= (objectsEnd_ - at) / unit;
  }

  // Reads and checks the object at `index`; its child references for containers.
  bool readObject(size_t index, Object& out, std::string& why) const {
    // The caller must have checked index against count_; the offset found is measured from the
    // start of the data.
    const uint64_t offset = readBigEndian(table_ + index * offsetSize_, offsetSize_);
    if (offset < kHeaderSize || offset >= objectsEnd_) return fail(why, "object outside the list");
    size_t at = size_t(offset);
    const uint8_t marker = data_[at++];
    const uint8_t info = marker & 0xF;
    out.type = marker >> 4;
    uint64_t length = 0;
    switch (out.type) {
      case 0x0:  // null, false, true, fill
        if (info != 0x0 && info != 0x8 && info != 0x9 && info != 0xF) {
          return fail(why, "unknown simple object");
        }
        return true;
      case 0x1:  // integer of 1, 2, 4, 8 or 16 bytes
        if (info > 4 || !fits(at, uint64_t(1) << info, 1))
          return fail(why, "integer out of bounds");
        return true;
      case 0x2:  // real of 4 or 8 bytes
        if ((info != 2 && info != 3) || !fits(at, uint64_t(1) << info, 1)) {
          return fail(why, "real out of bounds");
        }
        return true;
      case 0x3:  // date
        if (info != 3 || !fits(at, 8, 1)) return fail(why, "date out of bounds");
        return true;
      case 0x4:  // data
        if (!readLength(at, info, length) || !fits(at, length, 1))
          return fail(why, "data out of bounds");
        return true;
      case 0x5:  // ASCII text
      case 0x7:  // UTF-8 text
        if (!readLength(at, info, length) || !fits(at, length, 1))
          return fail(why, "text out of bounds");
        if (std::memchr(data_ + at, 0, size_t(length))) return fail(why, "text holds U+0000");
        return true;
      case 0x6:  // UTF-16 text
        if (!readLength(at, info, length) || !fits(at, length, 2))
          return fail(why, "text out of bounds");
        // The length counts two-byte units, so only a zero pair is U+0000. The letter A is stored
        // as 00 41 and passes, which a plain byte search would refuse.
        for (size_t i = 0; i < size_t(length); ++i) {
          if (data_[at + 2 * i] == 0 && data_[at + 2 * i + 1] == 0)
            return fail(why, "text holds U+0000");
        }
        return true;
      case 0x8:  // UID
        // The nibble holds the size minus one: 0x80 is followed by one byte.
        if (!fits(at, uint64_t(info) + 1, 1)) return fail(why, "UID out of bounds");
        return true;
      case 0xA:    // array
      case 0xC:    // set
      case 0xD: {  // dictionary: keys, then values
        if (!readLength(at, info, length)) return fail(why, "container out of bounds");
        const uint64_t refs = out.type == 0xD ? length * 2 : length;
        // The plain length test has to run before fits(): a dictionary length of 2^63 doubles to 0
        // references and would otherwise pass.
        if (length > objectsEnd_ || !fits(at, refs, refSize_))
          return fail(why, "container out of bounds");
        out.children = size_t(refs);
        out.childrenAt = at;
        return true;
      }
      default:
        return fail(why, "unknown object type");
    }
  }

  // Relies on readObject() having bounded the whole reference block. The returned index is still
  // unchecked until walk() compares it with count_.
  size_t childRef(const Object& object, size_t i) const {
    return size_t(readBigEndian(data_ + object.childrenAt + i * refSize_, refSize_));
  }

  static bool isText(uint8_t type) { return type == 0x5 || type == 0x6 || type == 0x7; }

  // Depth-first from the top object without recursion: every reachable object is checked once,
  // a reference back into the open path is a cycle, and the nodes the library would build
  // (shared objects once per reference) are counted.
  bool walk(size_t top, std::string& why) {
    struct Frame {
      size_t index;
      Object object;
      size_t next = 0;
    };
    std::vector<Frame> path;
    // Scalars get a frame too, so they count as a level: 128 frames may be open and the next is
    // refused. The push can move the vector's storage, so references into `path` die here.
    auto open = [&](size_t index) {
      Object object;
      if (!readObject(index, object, why)) return false;
      if (path.size() >= size_t(kMaxDepth)) return fail(why, "nested too deep");
      state_[index] = State::Open;
      path.push_back(Frame{index, object});
      return true;
    };
    if (!open(top)) return false;
    while (!path.empty()) {
      Frame& frame = path.back();
      if (frame.next == frame.object.children) {
        // By now each child is Done and has its total. A 10-scalar array totals 11, so an array
        // naming it twice totals 1 + 11 + 11 = 23. Testing after each addition stops the sum long
        // before it could overflow.
        uint64_t nodes = 1;
        for (size_t i = 0; i < frame.object.children; ++i) {
          nodes += nodes_[childRef(frame.object, i)];
          if (nodes > kMaxNodes) return fail(why, "expands to too many objects");
        }
        nodes_[frame.index] = nodes;
        state_[frame.index] = State::Done;
        path.pop_back();
        continue;
      }
      const size_t i = frame.next++;
      const size_t child = childRef(frame.object, i);
      if (child >= count_) return fail(why, "reference outside the object table");
      // Keys fill the first half of the references: with 3 entries, 0 to 2 are keys. Worked out
      // before open(), which may invalidate `frame`.
      const bool isKey = frame.object.type == 0xD && i < frame.object.children / 2;
      if (state_[child] == State::Open) return fail(why, "an object contains itself");
      if (state_[child] == State::Unseen) {
        const size_t depth = path.size();
        if (!open(child)) return false;
        if (isKey && !isText(path[depth].object.type)) return fail(why, "a key that is not text");
      } else if (isKey) {
        // Types are not kept after an object closes, so a finished object used as a key is read
        // again. It may first have been reached as a value, where being text was not required.
        Object key;
        if (!readObject(child, key, why) || !isText(key.type))
          return fail(why, "a key that is not text");
      }
    }
    return true;
  }

  const uint8_t* data_;
  size_t size_;
  const uint8_t* table_ = nullptr;
  size_t objectsEnd_ = 0;
  size_t count_ = 0;
  size_t offsetSize_ = 0;
  size_t refSize_ = 0;
  std::vector<State> state_;
  // Parallel to state_; an entry means something only once that object is Done.
  std::vector<uint64_t> nodes_;
};

bool startsWith(const uint8_t* p, size_t left, const char* word) {
  const size_t n = std::strlen(word);
  return left >= n && std::memcmp(p, word, n) == 0;
}

}  // namespace

bool binaryIsSafe(const uint8_t* data, size_t size, std::string& why) {
  return BinaryList(data, size).check(why);
}

bool xmlIsSafe(const uint8_t* data, size_t& size, std::string& why) {
  while (size > 0 && data[size - 1] == 0) --size;
  // The trailing zeros are already gone, so a zero found now has text after it. The shortened size
  // stays with the caller even on refusal.
  if (std::memchr(data, 0, size)) {
    why = "a NUL byte inside the text";
    return false;
  }
  // Containers opened minus closed; a self-closed <dict/> opens nothing.
  int depth = 0;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] != '<') continue;
    const uint8_t* p = data + i + 1;
    const size_t left = size - i - 1;
    const bool closing = left > 0 && p[0] == '/';
    const uint8_t* name = closing ? p + 1 : p;
    const size_t nameLeft = closing ? left - 1 : left;
    size_t length = 0;
    if (startsWith(name, nameLeft, "dict"))
      length = 4;
    else if (startsWith(name, nameLeft, "array"))
      length = 5;
    else
      continue;
    // Tells <dict> and <dict/> from a longer name such as <dictionary>. A name that ends exactly
    // at the end of the input still counts.
    if (nameLeft > length && name[length] != '>' && name[length] != '/' && name[length] != ' ' &&
        name[length] != '\t' && name[length] != '\n' && name[length] != '\r') {
      continue;  // a longer tag name
    }
    if (closing) {
      --depth;
      continue;
    }
    const void* end = std::memchr(name, '>', nameLeft);
    const bool selfClosed = end && static_cast<const uint8_t*>(end) > name &&
                            static_cast<const uint8_t*>(end)[-1] == '/';
    // The && keeps a self-closed tag from raising the depth. A tag with no '>' counts as opened.
    if (!selfClosed && ++depth > kMaxDepth) {
      why = "nested too deep";
      return false;
    }
  }
  return true;
}

}  // namespace engine::plist_check
