#ifndef HMI_DRAWABLECALLBACK_HPP
#define HMI_DRAWABLECALLBACK_HPP

#include <hmi/Callback.hpp>

namespace hmi
{
// The one-argument form of the callback, for an argument passed by reference: the form
// Container::forEachChild hands each child to (GenericCallback<Drawable&>). The no-argument
// form in Callback.hpp is untouched: a reference type never matches `void`.
template <class T1> class GenericCallback<T1&, void, void>
{
public:
    virtual ~GenericCallback() {}
    virtual void execute(T1& value) = 0;
    virtual bool isValid() const = 0;
};

// Binds an object and a member function taking one reference argument.
template <class dest_type, class T1>
class Callback<dest_type, T1&, void, void> : public GenericCallback<T1&, void, void>
{
public:
    typedef void (dest_type::*MemberFunction)(T1&);

    Callback() : pobject(0), pmemfun(0) {}
    Callback(dest_type* object, MemberFunction memfun) : pobject(object), pmemfun(memfun) {}

    virtual void execute(T1& value) { (pobject->*pmemfun)(value); }
    virtual bool isValid() const { return pobject != 0 && pmemfun != 0; }

protected:
    dest_type* pobject;
    MemberFunction pmemfun;
};

} // namespace hmi

#endif
