#ifndef RUV_OS_COSOPERATOR_H_INCLUDED
#define RUV_OS_COSOPERATOR_H_INCLUDED

#include "engine/core/ruvString.h"
#include "engine/os/IOSOperator.h"

namespace ruv
{

class COSOperator : public IOSOperator
{
public:
	explicit COSOperator(const c8* osVersion);

	const wchar_t* getOperationSystemVersion() const override;
	//! There is no clipboard on the device.
	void copyToClipboard(const c8* text) const override;
	const c8* getTextFromClipboard() const override;
	bool getProcessorSpeedMHz(u32* MHz) const override;
	bool getSystemMemory(u32* totalKB, u32* availableKB) const override;

private:
	core::stringw OperatingSystem;
};

} // namespace ruv

#endif
