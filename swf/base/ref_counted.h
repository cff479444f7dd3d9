#ifndef VQSWF_BASE_REF_COUNTED_H_INCLUDED
#define VQSWF_BASE_REF_COUNTED_H_INCLUDED

#include "swf/base/SwfMemory.h"

namespace vqswf
{

//! Outlives its object while weak references hold it; the object clears the
//! alive flag when it goes.
class weak_proxy
{
public:
	weak_proxy() {}
	weak_proxy(const weak_proxy&) = delete;
	weak_proxy& operator=(const weak_proxy&) = delete;

	void add_ref() { ++m_ref_count; }
	void drop_ref()
	{
		if (--m_ref_count == 0)
			delete this;
	}
	bool is_alive() const { return m_alive; }
	void notify_object_died() { m_alive = false; }
	int get_ref_count() const { return m_ref_count; }

private:
	int m_ref_count = 0;
	bool m_alive = true;
};

//! Base of every shared object of the player: an intrusive count, 0 when made;
//! the object deletes itself when a drop brings the count back to 0.
class ref_counted
{
public:
	ref_counted() {}
	ref_counted(const ref_counted&) = delete;
	ref_counted& operator=(const ref_counted&) = delete;
	virtual ~ref_counted();

	void add_ref() const { ++m_ref_count; }
	void drop_ref() const
	{
		if (--m_ref_count == 0)
			delete this;
	}
	int get_ref_count() const { return m_ref_count; }
	//! Made on first use, holding one reference for the object itself.
	weak_proxy* get_weak_proxy() const;

private:
	mutable int m_ref_count = 0;
	mutable weak_proxy* m_weak_proxy = nullptr;
};

//! A strong reference: one count on a non-null target.
template <class T>
class smart_ptr
{
public:
	smart_ptr() {}
	smart_ptr(T* p)
	    : m_ptr(p)
	{
		if (m_ptr)
			m_ptr->add_ref();
	}
	smart_ptr(const smart_ptr& other)
	    : smart_ptr(other.m_ptr)
	{
	}
	~smart_ptr()
	{
		if (m_ptr)
			m_ptr->drop_ref();
	}

	smart_ptr& operator=(const smart_ptr& other)
	{
		set_ref(other.m_ptr);
		return *this;
	}
	smart_ptr& operator=(T* p)
	{
		set_ref(p);
		return *this;
	}

	//! Takes the new reference before dropping the old one, so a new target
	//! that only the old one kept alive survives.
	void set_ref(T* p)
	{
		if (p == m_ptr)
			return;
		T* old = m_ptr;
		m_ptr = p;
		if (m_ptr)
			m_ptr->add_ref();
		if (old)
			old->drop_ref();
	}

	T* get_ptr() const { return m_ptr; }
	T* operator->() const { return m_ptr; }
	T& operator*() const { return *m_ptr; }
	operator T*() const { return m_ptr; }
	bool operator==(const smart_ptr& other) const { return m_ptr == other.m_ptr; }
	bool operator!=(const smart_ptr& other) const { return m_ptr != other.m_ptr; }
	bool operator==(T* p) const { return m_ptr == p; }
	bool operator!=(T* p) const { return m_ptr != p; }

private:
	T* m_ptr = nullptr;
};

//! A strong reference on a weak proxy.
class smart_ptr_proxy
{
public:
	smart_ptr_proxy() {}
	smart_ptr_proxy(const smart_ptr_proxy& other)
	{
		*this = other.m_ptr;
	}
	~smart_ptr_proxy()
	{
		if (m_ptr)
			m_ptr->drop_ref();
	}
	smart_ptr_proxy& operator=(const smart_ptr_proxy& other) { return *this = other.m_ptr; }
	smart_ptr_proxy& operator=(weak_proxy* p)
	{
		if (p == m_ptr)
			return *this;
		weak_proxy* old = m_ptr;
		m_ptr = p;
		if (m_ptr)
			m_ptr->add_ref();
		if (old)
			old->drop_ref();
		return *this;
	}
	weak_proxy* get_ptr() const { return m_ptr; }
	weak_proxy* operator->() const { return m_ptr; }

private:
	weak_proxy* m_ptr = nullptr;
};

//! A weak reference: reads as null once its target is gone.
template <class T>
class weak_ptr
{
public:
	weak_ptr() {}
	weak_ptr(T* p) { *this = p; }
	weak_ptr(const weak_ptr& other) { *this = other.get_ptr(); }
	weak_ptr& operator=(const weak_ptr& other) { return *this = other.get_ptr(); }

	weak_ptr& operator=(T* p)
	{
		m_ptr = p;
		if (p)
			m_proxy = p->get_weak_proxy();
		else
			m_proxy = nullptr;
		return *this;
	}

	void check_proxy() const
	{
		if (m_ptr && !m_proxy->is_alive())
		{
			m_proxy = nullptr;
			m_ptr = nullptr;
		}
	}

	T* get_ptr() const
	{
		check_proxy();
		return m_ptr;
	}
	T* operator->() const { return get_ptr(); }
	operator T*() const { return get_ptr(); }
	bool operator==(T* p) const { return get_ptr() == p; }
	bool operator!=(T* p) const { return get_ptr() != p; }

private:
	mutable smart_ptr_proxy m_proxy;
	mutable T* m_ptr = nullptr;
};

} // namespace vqswf

#endif
