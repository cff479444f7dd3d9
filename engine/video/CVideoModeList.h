#ifndef RUV_VIDEO_CVIDEO_MODE_LIST_H_INCLUDED
#define RUV_VIDEO_CVIDEO_MODE_LIST_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/video/IVideoModeList.h"

namespace ruv
{
namespace video
{

//! A sorted list of distinct modes (by width, height, depth) and the desktop mode.
class CVideoModeList : public IVideoModeList
{
public:
	CVideoModeList();

	void addMode(const core::dimension2d<s32>& size, s32 depth);
	void setDesktop(s32 desktopDepth, const core::dimension2d<s32>& desktopSize);

	s32 getVideoModeCount() const override;
	core::dimension2d<s32> getVideoModeResolution(s32 modeNumber) const override;
	s32 getVideoModeDepth(s32 modeNumber) const override;
	const core::dimension2d<s32>& getDesktopResolution() const override;
	s32 getDesktopDepth() const override;

	struct SModeEntry
	{
		core::dimension2d<s32> size;
		s32 depth;

		bool operator==(const SModeEntry& o) const
		{
			return size.width == o.size.width && size.height == o.size.height && depth == o.depth;
		}
		bool operator<(const SModeEntry& o) const
		{
			if (size.width != o.size.width)
				return size.width < o.size.width;
			if (size.height != o.size.height)
				return size.height < o.size.height;
			return depth < o.depth;
		}
	};

private:
	core::array<SModeEntry> VideoModes;
	SModeEntry Desktop;
};

} // namespace video
} // namespace ruv

#endif
