#pragma once

#include <memory>
#include <vector>

namespace OrvandOCR {

// The children of one node of a results tree; entries may be null. A child has a single owner and may be of a class
// that only its plug-in knows, so copying a node copies none of them: the copy starts empty, and the target of an
// assignment ends so.
template <class Child>
class OwnedList : public std::vector<std::unique_ptr<Child>> {
public:
    OwnedList() = default;
    OwnedList(const OwnedList&) : OwnedList() {}
    OwnedList(OwnedList&&) noexcept = default;
    OwnedList& operator=(const OwnedList& other) {
        if (this != &other) this->clear();
        return *this;
    }
    OwnedList& operator=(OwnedList&&) noexcept = default;

    unsigned Count() const { return static_cast<unsigned>(this->size()); }

    // `count` is what the node reports, which a derived node may have lowered. Null from there on.
    Child* At(unsigned index, unsigned count) const {
        return index < count && index < Count() ? (*this)[index].get() : nullptr;
    }

    // Takes the child over, even when this throws.
    void Append(Child* child) { this->push_back(std::unique_ptr<Child>(child)); }

    // Removes an entry without deleting its child.
    void Disown(unsigned index) {
        if (index >= Count()) return;
        static_cast<void>((*this)[index].release());
        this->erase(this->begin() + index);
    }
};

}  // namespace OrvandOCR
