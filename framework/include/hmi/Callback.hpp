#ifndef HMI_CALLBACK_HPP
#define HMI_CALLBACK_HPP

namespace hmi
{
/// A callback without arguments. Only the no-argument form is used by the framework.
template <class T1 = void, class T2 = void, class T3 = void> class GenericCallback
{
public:
    virtual ~GenericCallback() {}
    virtual void execute() = 0;
    virtual bool isValid() const = 0;
};

/// Binds an object and one of its member functions. execute() does not check validity:
/// callers ask isValid() first.
template <class dest_type, typename T1 = void, typename T2 = void, typename T3 = void>
class Callback : public GenericCallback<T1, T2, T3>
{
public:
    typedef void (dest_type::*MemberFunction)();

    Callback() : pobject(nullptr), pmemfun(nullptr) {}
    Callback(dest_type* object, MemberFunction memfun) : pobject(object), pmemfun(memfun) {}
    Callback(const Callback&) = default;
    Callback& operator=(const Callback&) = default;
    Callback& operator=(Callback&& other)
    {
        pobject = other.pobject;
        pmemfun = other.pmemfun;
        return *this;
    }

    virtual void execute() { (pobject->*pmemfun)(); }
    virtual bool isValid() const { return pobject != nullptr && pmemfun != nullptr; }

protected:
    dest_type* pobject;
    MemberFunction pmemfun;
};
/// The one-argument form for an argument passed by reference, as Container::forEachChild
/// hands each child over (GenericCallback<Drawable&>). A reference type never matches the
/// void of the no-argument form.
template <class T1> class GenericCallback<T1&, void, void>
{
public:
    virtual ~GenericCallback() {}
    virtual void execute(T1& value) = 0;
    virtual bool isValid() const = 0;
};

/// Binds an object and a member function taking one reference argument.
template <class dest_type, class T1>
class Callback<dest_type, T1&, void, void> : public GenericCallback<T1&, void, void>
{
public:
    typedef void (dest_type::*MemberFunction)(T1&);

    Callback() : pobject(nullptr), pmemfun(nullptr) {}
    Callback(dest_type* object, MemberFunction memfun) : pobject(object), pmemfun(memfun) {}

    virtual void execute(T1& value) { (pobject->*pmemfun)(value); }
    virtual bool isValid() const { return pobject != nullptr && pmemfun != nullptr; }

protected:
    dest_type* pobject;
    MemberFunction pmemfun;
};

} // namespace hmi

#endif
