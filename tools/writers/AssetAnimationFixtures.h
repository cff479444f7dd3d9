#ifndef KV_TESTS_ASSETANIMATIONFIXTURES_H_INCLUDED
#define KV_TESTS_ASSETANIMATIONFIXTURES_H_INCLUDED

// Animated asset files that animation tests, fuzz seeds and benchmarks share:
// channels of every kind over the palette scene, clips and timed events.

#include "tools/writers/AssetSceneFixtures.h"
#include "tools/writers/CharacterFixtures.h"

#include <string>
#include <vector>

namespace kvtest
{
namespace assets
{

//! An animation of one channel: key times and float values (interpolated).
inline BdaeWriter::Animation keyed(const std::string& target, uint32_t type, std::vector<int32_t> times,
	std::vector<float> values, uint32_t interpolation = 1, uint8_t sub = 0)
{
	BdaeWriter::Animation a;
	a.id = target + "-" + std::to_string(type) + "-" + std::to_string(sub);
	a.target = target;
	a.type = type;
	a.sub = sub;
	a.sources = {BdaeWriter::Source::times(times), BdaeWriter::Source::floats(values)};
	a.samplers = {BdaeWriter::Sampler{interpolation, 0, 1}};
	return a;
}

//! The same with byte key values (colours).
inline BdaeWriter::Animation keyedBytes(
	const std::string& target, uint32_t type, std::vector<int32_t> times, std::vector<uint8_t> bytes)
{
	BdaeWriter::Animation a = keyed(target, type, times, {});
	a.sources[1] = BdaeWriter::Source::packed(bytes);
	return a;
}

//! The palette's squares on nodes "mover", "blinker" and "scroller", a morph,
//! a light and an image sequence, animated by every kind of channel; two clips
//! and events at 0, 500 and 1000 ms.
inline BdaeWriter animatedShowcase()
{
	BdaeWriter w = palette();
	BdaeWriter::Effect tex{"tex"};
	tex.diffuse.kind = 1;
	tex.diffuse.textures = {BdaeWriter::TextureEntry{0}};
	tex.samplers = {0};
	tex.images = {0};
	w.effects.push_back(tex);
	w.materials.push_back(BdaeWriter::Material{"tex-mat", 3});
	w.images = {{"seq", "", 1, {"f0.png", "f1.png"}}};
	w.geometries = {quad("flat"), characters::movedQuad("t1", 1)};
	w.controllers = {characters::morph("blend", "#flat", {1}, {0.f})};
	w.lights = {BdaeWriter::Light{"spot", 0xFF0000FFu}};
	w.withScene({node("mover", {geometryInstance("#flat", {RED_SOLID})}),
		node("blinker", {geometryInstance("#flat", {WHITE_LIT})}),
		node("scroller", {geometryInstance("#flat", {3})}),
		node("morphed", {characters::controllerInstance("#blend", GREEN_ADD)}),
		node("lamp", {BdaeWriter::Instance{4, "#spot"}})});
	BdaeWriter::Animation texture = keyed("tex", 257, {0, 1000}, {0, 1});
	texture.channelTypes = {257, 259};
	texture.sources.push_back(BdaeWriter::Source::times({0, 1000}));
	texture.sources.push_back(BdaeWriter::Source::floats({0, 90}));
	texture.samplers.push_back(BdaeWriter::Sampler{1, 2, 3});
	texture.defaults = {0, 0, 0, 1, 1};
	w.animations = {keyed("mover", 1, {0, 1000}, {0, 0, 0, 2, 0, 0}), keyed("mover", 5, {0, 1000}, {0, 0, 0, 1, 0, 0, 1, 0}),
		keyed("mover", 3, {0, 500}, {0, 1}), keyed("mover", 9, {0}, {0.5f}), keyed("mover", 10, {0}, {1, 1, 1}),
		keyed("blinker", 20, {0, 500}, {1, 0}, 0), keyed("blend", 14, {0, 1000}, {0, 1}),
		keyedBytes("spot", 16, {0, 1000}, {255, 0, 0, 0, 0, 255}),
		keyedBytes("red", 21, {0, 1000}, {255, 0, 0, 255, 0, 0, 255, 255}),
		keyedBytes("green", 49, {0}, {128}), keyed("white", 26, {0, 1000}, {1, 0}), texture,
		keyed("Particles", 28, {0, 100}, {1, 2})};
	w.clips = {{"whole", 0, 1000}, {"half", 0, 500}};
	w.hasEvents = true;
	w.events = {{0, "start"}, {500, "half"}, {500, "half-too"}, {1000, "end"}};
	return w;
}

} // namespace assets
} // namespace kvtest

#endif
