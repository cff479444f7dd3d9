#include "engine/os/COSOperator.h"

#include <unistd.h>

namespace ruv
{

COSOperator::COSOperator(const c8* osVersion)
	: OperatingSystem(osVersion)
{
}

const wchar_t* COSOperator::getOperationSystemVersion() const
{
	return OperatingSystem.c_str();
}

void COSOperator::copyToClipboard(const c8* text) const
{
}

const c8* COSOperator::getTextFromClipboard() const
{
	return nullptr;
}

bool COSOperator::getProcessorSpeedMHz(u32* MHz) const
{
	return false;
}

bool COSOperator::getSystemMemory(u32* totalKB, u32* availableKB) const
{
	const long pageSize = sysconf(_SC_PAGESIZE);
	const long pages = sysconf(_SC_PHYS_PAGES);
	const long availablePages = sysconf(_SC_AVPHYS_PAGES);
	if (pageSize == -1 || pages == -1 || availablePages == -1)
		return false;

	if (totalKB)
		*totalKB = static_cast<u32>((static_cast<u64>(pageSize) * static_cast<u64>(pages)) >> 10);
	if (availableKB)
		*availableKB = static_cast<u32>((static_cast<u64>(pageSize) * static_cast<u64>(availablePages)) >> 10);
	return true;
}

} // namespace ruv
