#include "engine/video/CVideoModeList.h"

namespace ruv
{
namespace video
{

CVideoModeList::CVideoModeList()
{
	Desktop.size = core::dimension2d<s32>(0, 0);
	Desktop.depth = 0;
}

void CVideoModeList::addMode(const core::dimension2d<s32>& size, s32 depth)
{
	SModeEntry m;
	m.size = size;
	m.depth = depth;
	for (u32 i = 0; i < VideoModes.size(); ++i)
		if (VideoModes[i] == m)
			return;
	VideoModes.push_back(m);
	VideoModes.sort();
}

void CVideoModeList::setDesktop(s32 desktopDepth, const core::dimension2d<s32>& desktopSize)
{
	Desktop.depth = desktopDepth;
	Desktop.size = desktopSize;
}

s32 CVideoModeList::getVideoModeCount() const
{
	return (s32)VideoModes.size();
}

core::dimension2d<s32> CVideoModeList::getVideoModeResolution(s32 modeNumber) const
{
	if (modeNumber < 0 || modeNumber >= (s32)VideoModes.size())
		return core::dimension2d<s32>(0, 0);
	return VideoModes[modeNumber].size;
}

s32 CVideoModeList::getVideoModeDepth(s32 modeNumber) const
{
	if (modeNumber < 0 || modeNumber >= (s32)VideoModes.size())
		return 0;
	return VideoModes[modeNumber].depth;
}

const core::dimension2d<s32>& CVideoModeList::getDesktopResolution() const
{
	return Desktop.size;
}

s32 CVideoModeList::getDesktopDepth() const
{
	return Desktop.depth;
}

} // namespace video
} // namespace ruv
