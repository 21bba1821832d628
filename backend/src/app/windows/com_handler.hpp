#pragma once
// WebView2's completion and event handlers are COM objects with one method, Invoke. MinGW has
// no WRL to make them, so this is the small one: IUnknown with a real reference count, and
// Invoke calling a function. The interface's IID is passed in, since MinGW cannot link
// __uuidof for these interfaces.
#include <windows.h>

#include <atomic>
#include <functional>
#include <utility>

namespace orvane_manager::app::windows {

template <class Interface, class... Args>
class ComHandler final : public Interface {
public:
    using Body = std::function<HRESULT(Args...)>;

    // The new handler, with one reference for the caller (hand it to the runtime, then Release).
    static Interface* make(const IID& iid, Body body) { return new ComHandler(iid, std::move(body)); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, iid_)) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return body_(args...); }

private:
    ComHandler(const IID& iid, Body body) : iid_(iid), body_(std::move(body)) {}
    ~ComHandler() = default;

    const IID& iid_;
    Body body_;
    std::atomic<ULONG> references_{1};
};

// Holds one COM reference and releases it.
template <class T>
class ComRef {
public:
    ComRef() = default;
    explicit ComRef(T* adopted) : p_(adopted) {}
    ComRef(const ComRef& other) : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    ComRef& operator=(ComRef other) {
        std::swap(p_, other.p_);
        return *this;
    }
    ~ComRef() {
        if (p_) p_->Release();
    }

    // Takes a new reference to `p` (a pointer the callee only lends, as event arguments are).
    static ComRef borrow(T* p) {
        if (p) p->AddRef();
        return ComRef(p);
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For the out parameter of a call; drops what was held.
    T** put() {
        *this = ComRef();
        return &p_;
    }

private:
    T* p_ = nullptr;
};

}  // namespace orvane_manager::app::windows
