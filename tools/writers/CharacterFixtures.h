#ifndef KV_TESTS_CHARACTERFIXTURES_H_INCLUDED
#define KV_TESTS_CHARACTERFIXTURES_H_INCLUDED

// Asset-file descriptions of characters that tests, fuzz seeds and benchmarks
// share: skin and morph controllers over the squares of AssetSceneFixtures,
// joints as scene nodes, and modular skins of several categories.

#include "tools/writers/AssetSceneFixtures.h"

namespace kvtest
{
namespace characters
{

//! A skin of `source` bound to one joint per name, every vertex of the source
//! (vertexCount) fully on joint 0; identity bind shape and inverse bind matrices.
inline BdaeWriter::Controller skin(const std::string& id, const std::string& source, std::vector<std::string> joints,
	uint32_t vertexCount = 4)
{
	BdaeWriter::Controller c;
	c.type = 0;
	c.id = id;
	c.source = source;
	c.joints = std::move(joints);
	for (size_t j = 0; j < c.joints.size(); ++j)
		for (int k = 0; k < 16; ++k)
			c.inverseBind.push_back(k % 5 == 0 ? 1.f : 0.f);
	c.skinWeights = {1.f};
	c.influenceCounts.assign(vertexCount, 1);
	for (uint32_t v = 0; v < vertexCount; ++v)
		c.influences.insert(c.influences.end(), {0, 0});
	return c;
}

//! A morph of `base` with targets (geometry indices) at their default weights.
inline BdaeWriter::Controller morph(const std::string& id, const std::string& base, std::vector<uint32_t> targets,
	std::vector<float> weights, uint32_t method = 0)
{
	BdaeWriter::Controller c;
	c.type = 1;
	c.id = id;
	c.source = base;
	c.morphTargets = std::move(targets);
	c.weights = std::move(weights);
	c.method = method;
	return c;
}

//! The square of AssetSceneFixtures moved by (dx, dy, 0).
inline BdaeWriter::Geometry movedQuad(const std::string& id, float dx, float dy = 0, float h = 1)
{
	BdaeWriter::Geometry g = assets::quad(id, false, h);
	std::vector<float>& p = g.sources[0].values;
	for (size_t i = 0; i < p.size(); i += 3)
	{
		p[i] += dx;
		p[i + 1] += dy;
	}
	return g;
}

//! A controller instance binding its one buffer to material index m.
inline BdaeWriter::Instance controllerInstance(const std::string& url, uint32_t m)
{
	BdaeWriter::Instance in{2, url};
	in.bindings.push_back(BdaeWriter::Binding{"", "", m});
	return in;
}

inline BdaeWriter::Module module(const std::string& url, uint32_t m)
{
	return BdaeWriter::Module{url, {BdaeWriter::Binding{"", "", m}}};
}

//! A joint node: the scope id is the name.
inline BdaeWriter::Node joint(const std::string& name, float x = 0, float y = 0)
{
	BdaeWriter::Node n = assets::node(name);
	n.scope = name;
	n.translation[0] = x;
	n.translation[1] = y;
	return n;
}

//! A character of three categories ("head", "body", "legs") whose modules are
//! skins of squares at heights 2, 0 and -2 on the joint "hip": head "#helmet"
//! (red) or "#hat" (green, additive), body "#shirt" (red), legs "#trousers" (red)
//! or "#skirt" (white, lit); red modules share one material.
inline BdaeWriter modularCharacter()
{
	BdaeWriter w = assets::palette();
	w.geometries = {movedQuad("helmet-g", 0, 2, 0.5f), movedQuad("hat-g", 0, 2, 0.8f), movedQuad("shirt-g", 0, 0, 0.5f),
		movedQuad("trousers-g", 0, -2, 0.5f), movedQuad("skirt-g", 0, -2, 0.8f)};
	for (const char* name : {"helmet", "hat", "shirt", "trousers", "skirt"})
		w.controllers.push_back(skin(name, std::string("#") + name + "-g", {"hip"}));
	BdaeWriter::Instance in{11};
	in.categories = {{"head", "#helmet", {module("#helmet", assets::RED_SOLID), module("#hat", assets::GREEN_ADD)}},
		{"body", "#shirt", {module("#shirt", assets::RED_SOLID)}},
		{"legs", "#trousers", {module("#trousers", assets::RED_SOLID), module("#skirt", assets::WHITE_LIT)}}};
	w.withScene({joint("hip"), assets::node("character", {in})});
	return w;
}

} // namespace characters
} // namespace kvtest

#endif
