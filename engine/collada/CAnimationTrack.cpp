#include "engine/collada/CAnimationTrack.h"

namespace ruv
{
namespace animation_track
{

#define RUV_TRACK_INSTANCE(Name)                                                                                   \
	Name##Ex* Name##Ex::getInstance()                                                                              \
	{                                                                                                              \
		static Name##Ex instance;                                                                                  \
		return &instance;                                                                                          \
	}

RUV_TRACK_INSTANCE(CPosition)
RUV_TRACK_INSTANCE(CPositionX)
RUV_TRACK_INSTANCE(CPositionY)
RUV_TRACK_INSTANCE(CPositionZ)
RUV_TRACK_INSTANCE(CQuaternion)
RUV_TRACK_INSTANCE(CQuaternionAngle)
RUV_TRACK_INSTANCE(CWeight)
RUV_TRACK_INSTANCE(CImageFileList)
RUV_TRACK_INSTANCE(CLightColor)
RUV_TRACK_INSTANCE(CVisibility)
RUV_TRACK_INSTANCE(CTransparency)
RUV_TRACK_INSTANCE(CFloat)
RUV_TRACK_INSTANCE(CVector3d)
RUV_TRACK_INSTANCE(CTextureTransform)

#undef RUV_TRACK_INSTANCE

CMaterialColorEx* CMaterialColorEx::getInstance(u32 group, u32 component)
{
	static CMaterialColorEx instances[4][5] = {
		{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}},
		{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}},
		{{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}},
		{{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}},
	};
	return group < 4 && component < 5 ? &instances[group][component] : nullptr;
}

bool materialColorOf(u32 type, u32& group, u32& component)
{
	// the first code of a group sets the whole colour, the next four one component
	static const u32 firstCodes[4] = {21, 47, 52, 57};
	for (u32 g = 0; g < 4; ++g)
		if (type >= firstCodes[g] && type < firstCodes[g] + 5)
		{
			group = g;
			component = type - firstCodes[g];
			return true;
		}
	return false;
}

} // namespace animation_track
} // namespace ruv
