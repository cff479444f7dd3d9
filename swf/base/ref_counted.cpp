#include "swf/base/ref_counted.h"

namespace vqswf
{

ref_counted::~ref_counted()
{
	if (m_weak_proxy)
	{
		m_weak_proxy->notify_object_died();
		m_weak_proxy->drop_ref();
	}
}

weak_proxy* ref_counted::get_weak_proxy() const
{
	if (!m_weak_proxy)
	{
		m_weak_proxy = new (swf::SMH_DEFAULT) weak_proxy();
		m_weak_proxy->add_ref();
	}
	return m_weak_proxy;
}

} // namespace vqswf
