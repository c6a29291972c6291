#pragma once

namespace mulan::platform {

// Source of "now" for everything in the client: seconds since 1970 with fraction.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    virtual bool isVirtual() const { return false; }
};

// The wall clock, used by the shell and the sandbox.
class SystemClock final : public Clock {
public:
    double now() const override;
};

// A clock that only moves when told; tests drive timers with it through RunLoop::advance.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double start = 1'700'000'000.0) : now_(start) {}
    double now() const override { return now_; }
    bool isVirtual() const override { return true; }
    void set(double seconds) { now_ = seconds; }

private:
    double now_;
};

}  // namespace mulan::platform
