#ifndef ONLINE_WEB_QUILLON_COMPONENT_H_INCLUDED
#define ONLINE_WEB_QUILLON_COMPONENT_H_INCLUDED

#include "online/port/QuillonBuild.h"

#include <memory>

QUILLON_NAMESPACE_BEGIN

class QuillonObserver;

//! The base of every component: the observer, the game identifier and the user id.
class QuillonComponent
{
public:
	QuillonComponent() = default;
	virtual ~QuillonComponent();
	//! Advances the component by one step; the owner calls it once per frame.
	virtual void Update() = 0;

	void RegisterObserver(QuillonObserver* observer) { m_observer = observer; }
	QuillonObserver* GetObserver() const { return m_observer; }
	void SetKGI(unsigned long kgi) { m_kgi = kgi; }
	unsigned long GetKGI() const { return m_kgi; }
	//! Keeps a copy; null before the first call.
	void SetUID(const char* uid);
	char* GetUID() const { return m_uid.get(); }

	QuillonComponent(const QuillonComponent&) = delete;
	QuillonComponent& operator=(const QuillonComponent&) = delete;

protected:
	QuillonObserver* m_observer = nullptr;
	unsigned long m_kgi = 0;
	std::unique_ptr<char[]> m_uid;
};

QUILLON_NAMESPACE_END

#endif
