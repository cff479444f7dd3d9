#ifndef RUV_OS_CFPSCOUNTER_H_INCLUDED
#define RUV_OS_CFPSCOUNTER_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace video
{

//! Frame rate and per-frame statistics, fed once per frame by the video driver.
class CFPSCounter
{
public:
	CFPSCounter();

	s32 getFPS() const;
	//! Primitives of the last frame.
	u32 getPrimitive() const;
	//! Primitives per second over the last measuring window.
	u32 getPrimitiveAverage() const;
	u32 getPrimitiveTotal() const;
	u32 getDrawCalls() const;
	u32 getDrawCalls2D() const;
	u32 getTextureBindings() const;

	//! now: real time in milliseconds.
	void registerFrame(u32 now, u32 primitives, u32 drawCalls, u32 drawCalls2D, u32 textureBindings);

private:
	s32 FPS;
	u32 Primitive;
	u32 StartTime;
	u32 FramesCounted;
	u32 PrimitivesCounted;
	u32 PrimitiveAverage;
	u32 PrimitiveTotal;
	u32 DrawCalls;
	u32 DrawCalls2D;
	u32 TextureBindings;
};

} // namespace video
} // namespace ruv

#endif
