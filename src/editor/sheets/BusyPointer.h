#pragma once

// The busy mouse pointer while a long command runs; the pointer it had before comes back when
// the command ends, also when it ends early or by an error.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

    // Gives the pointer back now (the destructor then does nothing).
    void restore();

private:
    bool m_active = false;
};
