#ifndef HMI_HAL_PORT_HPP
#define HMI_HAL_PORT_HPP

namespace hmi
{
/// The slot through which the core reaches what a platform provides: it holds the installed
/// implementation of Interface, or the core's own fallback when none is installed. Its
/// constructor is constexpr, so a port at namespace scope is usable from the first static
/// constructor on.
template <class Interface> class Port
{
public:
    constexpr explicit Port(Interface& defaultImplementation)
        : fallback(defaultImplementation), current(&defaultImplementation)
    {
    }

    /// Null puts the fallback back.
    void install(Interface* implementation) { current = implementation ? implementation : &fallback; }
    Interface& get() const { return *current; }

private:
    Interface& fallback;
    Interface* current;
};
} // namespace hmi

#endif
