#include "online/web/QuillonComponent.h"

#include "online/port/QuillonPort.h"

QUILLON_NAMESPACE_BEGIN

QuillonComponent::~QuillonComponent() = default;

void QuillonComponent::SetUID(const char* uid) { m_uid.reset(QL_API_STRNEW(uid)); }

QUILLON_NAMESPACE_END
