#ifndef KV_TESTS_ASSETSCENEFIXTURES_H_INCLUDED
#define KV_TESTS_ASSETSCENEFIXTURES_H_INCLUDED

// Small asset-file descriptions that scene tests, fuzz seeds and benchmarks
// share: a palette of flat materials, square geometries and nodes.

#include "tools/writers/BdaeWriter.h"

#include <utility>

namespace kvtest
{
namespace assets
{

//! Material indices of palette().
enum
{
	RED_SOLID = 0,
	GREEN_ADD = 1,
	WHITE_LIT = 2
};

inline BdaeWriter::Param color(uint32_t rgba)
{
	BdaeWriter::Param p;
	p.color = rgba;
	return p;
}

//! Red emissive, green additive, white diffuse; all double-sided.
inline BdaeWriter palette()
{
	BdaeWriter w;
	const uint32_t black = 0xFF000000u;
	BdaeWriter::Effect red{"red"}, green{"green"}, white{"white"};
	for (BdaeWriter::Effect* e : {&red, &green, &white})
	{
		e->ambient = e->diffuse = e->specular = e->emission = color(black);
		e->doubleSided = 1;
	}
	red.emission = color(0xFF0000FFu);
	green.emission = color(0xFF00FF00u);
	white.diffuse = color(0xFFFFFFFFu);
	w.effects = {red, green, white};
	BdaeWriter::Material add{"green-add", 1};
	add.additive = 1;
	add.color = 0xFF00FF00u;
	BdaeWriter::Material solid{"red-solid", 0}, lit{"white-lit", 2};
	w.materials = {solid, add, lit};
	return w;
}

//! A square of half size h in the plane z = 0, facing -Z, as one triangle-list
//! buffer; 16-bit positions (scale 1/100) when quantised.
inline BdaeWriter::Geometry quad(const std::string& id, bool quantised = false, float h = 1)
{
	BdaeWriter::Geometry g;
	g.id = id;
	const float q = quantised ? 100.f : 1.f;
	BdaeWriter::VertexSource pos;
	pos.values = {-h * q, -h * q, 0, h * q, -h * q, 0, h * q, h * q, 0, -h * q, h * q, 0};
	if (quantised)
	{
		pos.type = 2;
		pos.quantized = true;
		pos.scale[0] = pos.scale[1] = pos.scale[2] = 0.01f;
	}
	BdaeWriter::VertexSource normal;
	normal.values = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
	g.sources = {pos, normal};
	BdaeWriter::MeshBuffer b;
	b.normal = 1;
	b.indices = {0, 1, 2, 0, 2, 3};
	b.last = 3;
	const float box[6] = {-h, -h, -1, h, h, 1};
	for (int k = 0; k < 6; ++k)
		b.box[k] = g.box[k] = box[k];
	g.meshBuffers = {b};
	return g;
}

//! A geometry instance binding each buffer to a material of the file by index.
inline BdaeWriter::Instance geometryInstance(const std::string& url, std::vector<uint32_t> materials)
{
	BdaeWriter::Instance in{3, url};
	for (uint32_t m : materials)
		in.bindings.push_back(BdaeWriter::Binding{"", "", m});
	return in;
}

inline BdaeWriter::Node node(const std::string& id, std::vector<BdaeWriter::Instance> instances = {},
	std::vector<BdaeWriter::Node> children = {})
{
	BdaeWriter::Node n;
	n.id = id;
	n.name = id;
	n.instances = std::move(instances);
	n.children = std::move(children);
	return n;
}

//! A geometry in the separate layout: float positions, 16-bit normals, 8-bit
//! texture coordinates, colour bytes; one triangle strip.
inline BdaeWriter::Geometry separate(const std::string& id)
{
	BdaeWriter::Geometry g;
	g.id = id;
	g.interleaved = false;
	BdaeWriter::VertexSource pos, normal, uv, colour;
	pos.values = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
	normal.type = 2;
	normal.values = {0, 0, -100, 0, 0, -100, 0, 0, -100, 0, 0, -100};
	uv.type = 0;
	uv.components = 2;
	uv.values = {0, 0, 1, 0, 0, 1, 1, 1};
	colour.type = 1;
	colour.components = 4;
	colour.values = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
	g.sources = {pos, normal, uv, colour};
	BdaeWriter::MeshBuffer b;
	b.kind = 1;
	b.normal = 1;
	b.texCoord0 = 2;
	b.color0 = 3;
	b.indices = {0, 1, 2, 3};
	b.last = 3;
	g.meshBuffers = {b};
	return g;
}

//! One of everything these scenes hold: float, quantised and separate
//! geometries, a two-buffer mesh with a transparent buffer, a billboard, a
//! camera with a target, a spot light with its parameters.
inline BdaeWriter showcase()
{
	BdaeWriter w = palette();
	BdaeWriter::Geometry two = quad("two");
	two.meshBuffers.push_back(two.meshBuffers[0]);
	two.meshBuffers[1].kind = 3;
	w.geometries = {quad("flat"), quad("packed", true), separate("strip"), two};
	BdaeWriter::Camera cam{"cam", "#board"};
	w.cameras = {cam};
	BdaeWriter::Light spot{"spot", 0xFF80FFFFu, 2, 1, {1, 0.1f, 0.01f, 40, 2}};
	w.lights = {spot};
	BdaeWriter::Node board = node("board", {geometryInstance("#flat", {RED_SOLID})});
	board.billboard = 1;
	board.billboardRecord.mode = 2;
	board.userProperty = "prop";
	BdaeWriter::Node packed = node("packed", {geometryInstance("#packed", {WHITE_LIT})});
	packed.translation[0] = 3;
	BdaeWriter::Node strip = node("strip", {geometryInstance("#strip", {RED_SOLID})});
	strip.translation[1] = -3;
	BdaeWriter::Node both = node("both", {geometryInstance("#two", {GREEN_ADD, RED_SOLID})});
	both.scope = "scope";
	w.withScene({node("group", {BdaeWriter::Instance{1, "#cam"}, BdaeWriter::Instance{4, "#spot"}}, {board, packed}),
		strip, both});
	return w;
}

//! The palette with one quad "q" in node "n" under WHITE_LIT, lit by its own
//! white emission and textured through image sequence "seq" of these files.
inline BdaeWriter texturedQuad(std::vector<std::string> frames)
{
	BdaeWriter w = palette();
	w.images = {{"seq", "", 1, std::move(frames)}};
	BdaeWriter::Effect& fx = w.effects[WHITE_LIT];
	fx.diffuse = BdaeWriter::Param();
	fx.diffuse.kind = 1;
	fx.diffuse.textures = {BdaeWriter::TextureEntry()};
	fx.emission = color(0xFFFFFFFFu);
	fx.images = {0};
	fx.samplers = {0};
	BdaeWriter::Geometry g = quad("q");
	BdaeWriter::VertexSource uv;
	uv.components = 2;
	uv.values = {0, 0, 1, 0, 1, 1, 0, 1};
	g.sources.push_back(uv);
	g.meshBuffers[0].texCoord0 = 2;
	w.geometries = {g};
	w.withScene({node("n", {geometryInstance("#q", {WHITE_LIT})})});
	return w;
}

} // namespace assets
} // namespace kvtest

#endif
