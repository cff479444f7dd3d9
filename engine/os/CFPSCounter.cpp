#include "engine/os/CFPSCounter.h"

#include <cmath>

namespace ruv
{
namespace video
{

CFPSCounter::CFPSCounter()
	: FPS(60), Primitive(0), StartTime(0), FramesCounted(0), PrimitivesCounted(0),
	  PrimitiveAverage(0), PrimitiveTotal(0), DrawCalls(0), DrawCalls2D(0), TextureBindings(0)
{
}

s32 CFPSCounter::getFPS() const
{
	return FPS;
}

u32 CFPSCounter::getPrimitive() const
{
	return Primitive;
}

u32 CFPSCounter::getPrimitiveAverage() const
{
	return PrimitiveAverage;
}

u32 CFPSCounter::getPrimitiveTotal() const
{
	return PrimitiveTotal;
}

u32 CFPSCounter::getDrawCalls() const
{
	return DrawCalls;
}

u32 CFPSCounter::getDrawCalls2D() const
{
	return DrawCalls2D;
}

u32 CFPSCounter::getTextureBindings() const
{
	return TextureBindings;
}

void CFPSCounter::registerFrame(u32 now, u32 primitives, u32 drawCalls, u32 drawCalls2D, u32 textureBindings)
{
	Primitive = primitives;
	DrawCalls = drawCalls;
	DrawCalls2D = drawCalls2D;
	TextureBindings = textureBindings;
	PrimitiveTotal += primitives;
	++FramesCounted;
	PrimitivesCounted += primitives;

	const u32 milliseconds = now - StartTime;
	if (milliseconds >= 1500)
	{
		const f32 invMilli = 1.0f / static_cast<f32>(milliseconds);
		FPS = static_cast<s32>(std::ceil(static_cast<f32>(1000u * FramesCounted) * invMilli));
		// in 64 bits: 1000 times the primitives of a busy second passes 32 bits
		PrimitiveAverage = static_cast<u32>(std::ceil(static_cast<f32>(1000ull * PrimitivesCounted) * invMilli));

		FramesCounted = 0;
		PrimitivesCounted = 0;
		StartTime = now;
	}
}

} // namespace video
} // namespace ruv
