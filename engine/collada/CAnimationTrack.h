#ifndef RUV_COLLADA_CANIMATIONTRACK_H_INCLUDED
#define RUV_COLLADA_CANIMATIONTRACK_H_INCLUDED

// The animation tracks an asset file's animations become, and the shared,
// stateless handlers of their channel types. Sampling and binding them to
// nodes belongs to the animation system; here they carry their record.

#include "engine/collada/CResImage.h"
#include "engine/core/IReferenceCounted.h"

namespace ruv
{
namespace animation_track
{

//! The shared handler of one channel type (one instance per class).
class CAnimationTrackEx
{
public:
	virtual ~CAnimationTrackEx() {}
	virtual const c8* getName() const = 0;
	//! The animation's value at a time (milliseconds) written at out, key
	//! receiving the key index; kinds that sample nothing here leave out as it is.
	virtual void getValue(const collada::CResImage&, const collada::SAnimation&, s32, void*, s32& key, bool) const
	{
		key = -1;
	}
};

//! One animation of an asset file, reference counted.
class CAnimationTrack : public IReferenceCounted
{
public:
	explicit CAnimationTrack(const collada::SAnimation& animation) : Animation(&animation) {}
	virtual const c8* getName() const = 0;
	const collada::SAnimation* getAnimation() const { return Animation; }

private:
	const collada::SAnimation* Animation;
};

#define RUV_ANIMATION_TRACK(Name)                                                                                  \
	class Name : public CAnimationTrack                                                                            \
	{                                                                                                              \
	public:                                                                                                        \
		explicit Name(const collada::SAnimation& animation) : CAnimationTrack(animation) {}                      \
		const c8* getName() const override { return #Name; }                                                       \
	};                                                                                                             \
	class Name##Ex : public CAnimationTrackEx                                                                      \
	{                                                                                                              \
	public:                                                                                                        \
		const c8* getName() const override { return #Name "Ex"; }                                                  \
		static Name##Ex* getInstance();                                                                            \
	};

RUV_ANIMATION_TRACK(CPosition)
RUV_ANIMATION_TRACK(CPositionX)
RUV_ANIMATION_TRACK(CPositionY)
RUV_ANIMATION_TRACK(CPositionZ)
RUV_ANIMATION_TRACK(CQuaternion)
RUV_ANIMATION_TRACK(CQuaternionAngle)
RUV_ANIMATION_TRACK(CWeight)
RUV_ANIMATION_TRACK(CImageFileList)
RUV_ANIMATION_TRACK(CLightColor)
RUV_ANIMATION_TRACK(CVisibility)
RUV_ANIMATION_TRACK(CTransparency)
RUV_ANIMATION_TRACK(CFloat)
RUV_ANIMATION_TRACK(CVector3d)
RUV_ANIMATION_TRACK(CTextureTransform)

#undef RUV_ANIMATION_TRACK

//! Which material colour a colour track drives: group 0 diffuse, 1 ambient,
//! 2 specular, 3 emissive; component 0 the whole colour, 1 to 4 red, green, blue, alpha.
class CMaterialColor : public CAnimationTrack
{
public:
	CMaterialColor(const collada::SAnimation& animation, u32 group, u32 component)
		: CAnimationTrack(animation), Group(group), Component(component)
	{
	}
	const c8* getName() const override { return "CMaterialColor"; }
	u32 getGroup() const { return Group; }
	u32 getComponent() const { return Component; }

private:
	u32 Group, Component;
};

class CMaterialColorEx : public CAnimationTrackEx
{
public:
	CMaterialColorEx(u32 group, u32 component) : Group(group), Component(component) {}
	const c8* getName() const override { return "CMaterialColorEx"; }
	u32 getGroup() const { return Group; }
	u32 getComponent() const { return Component; }
	//! The handler of a group and component; null out of range.
	static CMaterialColorEx* getInstance(u32 group, u32 component);

private:
	u32 Group, Component;
};

//! The material colour group and component of a channel type, false for others.
bool materialColorOf(u32 type, u32& group, u32& component);

} // namespace animation_track
} // namespace ruv

#endif
