#ifndef RUV_OS_IOSOPERATOR_H_INCLUDED
#define RUV_OS_IOSOPERATOR_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvTypes.h"

namespace ruv
{

//! What the engine asks of the operating system.
class IOSOperator : public virtual IReferenceCounted
{
public:
	virtual ~IOSOperator() {}

	virtual const wchar_t* getOperationSystemVersion() const = 0;
	virtual void copyToClipboard(const c8* text) const = 0;
	virtual const c8* getTextFromClipboard() const = 0;
	virtual bool getProcessorSpeedMHz(u32* MHz) const = 0;
	//! Kilobytes of physical memory, total and available.
	virtual bool getSystemMemory(u32* totalKB, u32* availableKB) const = 0;
};

} // namespace ruv

#endif
