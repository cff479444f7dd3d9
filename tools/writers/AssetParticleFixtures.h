#ifndef KV_TESTS_ASSETPARTICLEFIXTURES_H_INCLUDED
#define KV_TESTS_ASSETPARTICLEFIXTURES_H_INCLUDED

// Asset-file descriptions of particle scenes that tests, fuzz seeds and
// benchmarks share: emitters of every shape and direction type, gravity, wind
// and deflector nodes, and a material animated by a texture transform.

#include "tools/writers/AssetSceneFixtures.h"

#include <cstring>

namespace kvtest
{
namespace assets
{

inline uint32_t floatBits(float v)
{
	uint32_t u;
	std::memcpy(&u, &v, 4);
	return u;
}

inline BdaeWriter::Force forceRecord(const std::string& id, uint32_t kind, std::vector<float> values)
{
	BdaeWriter::Force f;
	f.id = id;
	f.kind = kind;
	for (size_t i = 0; i < values.size() && i < 7; ++i)
		f.params[i] = floatBits(values[i]);
	return f;
}

//! An emitter instance bound to a material, naming force holders.
inline BdaeWriter::Instance emitterInstance(
	const std::string& url, std::vector<uint32_t> materials, std::vector<std::string> forces = {})
{
	BdaeWriter::Instance in{9, url};
	for (uint32_t m : materials)
		in.bindings.push_back(BdaeWriter::Binding{"", "", m});
	in.forces = std::move(forces);
	return in;
}

//! Three emitters (box with a given direction, sphere with variation only,
//! cylinder with random directions) under the palette's white material, which a
//! texture transform animates; gravity and wind under one node, a deflector
//! under another.
inline BdaeWriter particleShowcase(int32_t maxParticles = 200)
{
	BdaeWriter w = palette();
	w.materials[WHITE_LIT].animationTarget = "#white";
	BdaeWriter::Animation tt;
	tt.id = "scroll";
	tt.target = "white";
	tt.channelTypes = {257, 259, 261};
	tt.defaults = {0, 0, 0, 1, 1};
	tt.sources = {{{0, 500, 1000}}, {{floatBits(0), floatBits(0.5f), floatBits(1)}}, {{floatBits(0.1f), floatBits(0.2f),
		floatBits(0.3f)}}};
	tt.samplers = {BdaeWriter::Sampler{0, 0, 1}, BdaeWriter::Sampler{0, 0, 2}, BdaeWriter::Sampler{0, 0, 1}};
	w.animations = {tt};

	BdaeWriter::Emitter box("box");
	box.type = 0;
	box.shape = {1, 2, 3};
	box.directionType = 1;
	box.direction = {0, 1, 0, 0.2f};
	BdaeWriter::Emitter sphere("sphere");
	sphere.type = 1;
	sphere.shape = {1.5f};
	sphere.directionType = 2;
	sphere.direction = {0, 0.5f};
	sphere.animKeyMappingType = 1;
	sphere.animLength = 2;
	sphere.animScale = 1;
	BdaeWriter::Emitter cylinder("cylinder");
	cylinder.type = 2;
	cylinder.shape = {0.5f, 2};
	for (BdaeWriter::Emitter* e : {&box, &sphere, &cylinder})
	{
		e->maxParticles = maxParticles;
		e->birthRate = 60;
		e->life = 2;
		e->lifeVariation = 0.5f;
		e->targetSize = 0.3f;
		e->sizeVariation = 0.2f;
		e->sizeGrowthTime = 0.2f;
		e->sizeFadeTime = 0.3f;
		e->speed = 3;
		e->speedVariation = 0.1f;
		e->animOffset = 0.1f;
		e->animOffsetVariation = 0.5f;
		e->animLengthVariation = 0.5f;
	}
	w.emitters = {box, sphere, cylinder};
	w.forces = {forceRecord("gravity", 0, {9.8f, 0, 0}), forceRecord("wind", 1, {2, 0.1f, 0, 1, 2, 1}),
		forceRecord("floor", 2, {0.8f, 0.2f, 0.1f, 0.3f, 0.5f, 20, 20})};
	BdaeWriter::Node air = node("air", {{10, "#gravity"}, {10, "#wind"}});
	BdaeWriter::Node floor = node("floor", {{10, "#floor"}});
	floor.rotation[0] = 0.70710678f;
	floor.rotation[3] = 0.70710678f;
	floor.translation[1] = -2;
	const std::vector<std::string> names = {"#air", "#floor"};
	BdaeWriter::Node a = node("a", {emitterInstance("#box", {WHITE_LIT}, names)});
	BdaeWriter::Node b = node("b", {emitterInstance("#sphere", {WHITE_LIT}, names)});
	b.translation[0] = 3;
	BdaeWriter::Node c = node("c", {emitterInstance("#cylinder", {GREEN_ADD}, names)});
	c.translation[0] = -3;
	w.withScene({air, floor, a, b, c});
	return w;
}

} // namespace assets
} // namespace kvtest

#endif
