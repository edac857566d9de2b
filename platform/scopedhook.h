#pragma once

// A test hook installed for as long as it lives: while one exists, the seam it
// belongs to answers from it instead of showing or starting anything.
template <class T>
class ScopedHook {
public:
    ScopedHook(const ScopedHook &) = delete;
    ScopedHook &operator=(const ScopedHook &) = delete;
    // The hook installed now, or nullptr in the program.
    static T *current() { return slot(); }

protected:
    ScopedHook() { slot() = static_cast<T *>(this); }
    ~ScopedHook()
    {
        if (slot() == this)
            slot() = nullptr;
    }

private:
    static T *&slot()
    {
        static T *installed = nullptr;
        return installed;
    }
};
