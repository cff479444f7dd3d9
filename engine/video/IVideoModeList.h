#ifndef RUV_VIDEO_IVIDEO_MODE_LIST_H_INCLUDED
#define RUV_VIDEO_IVIDEO_MODE_LIST_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/dimension2d.h"

namespace ruv
{
namespace video
{

//! The screen modes a platform offers and the desktop mode.
class IVideoModeList : public virtual IReferenceCounted
{
public:
	virtual s32 getVideoModeCount() const = 0;
	virtual core::dimension2d<s32> getVideoModeResolution(s32 modeNumber) const = 0;
	virtual s32 getVideoModeDepth(s32 modeNumber) const = 0;
	virtual const core::dimension2d<s32>& getDesktopResolution() const = 0;
	virtual s32 getDesktopDepth() const = 0;
	virtual ~IVideoModeList() {}
};

} // namespace video
} // namespace ruv

#endif
