#ifndef KV_TESTS_MODELFIXTURES_H_INCLUDED
#define KV_TESTS_MODELFIXTURES_H_INCLUDED

// The game's model files for model tests, fuzz seeds, benchmarks and the content
// pack: a character with exporter-only nodes (bone ends, pivots, collision boxes,
// an ambient light), unnamed groups, two detail levels, a muzzle, a camera and a
// motion node, and its animation files (one folder, short names holding "_bdae").

#include "tools/writers/AssetAnimationFixtures.h"
#include "tools/writers/SceneFileWriter.h"

#include <string>
#include <vector>

namespace kvtest
{
namespace models
{

//! A node without name (an exporter's unnamed group).
inline BdaeWriter::Node unnamed(const std::string& id, std::vector<BdaeWriter::Node> children, float x = 0,
	float y = 0, float z = 0)
{
	BdaeWriter::Node n = assets::node(id, {}, std::move(children));
	n.name.clear();
	n.translation[0] = x;
	n.translation[1] = y;
	n.translation[2] = z;
	return n;
}

//! A named node as the exporter writes it: its id is the name followed by "-node",
//! the form the animation channels address (and the motion filter matches).
inline BdaeWriter::Node part(const std::string& name, std::vector<BdaeWriter::Instance> instances = {},
	std::vector<BdaeWriter::Node> children = {})
{
	BdaeWriter::Node n = assets::node(name + "-node", std::move(instances), std::move(children));
	n.name = name;
	return n;
}

//! A quad whose texture coordinates are stored quantised (16-bit, scale 1/100),
//! so that texture variants move their offset.
inline BdaeWriter::Geometry texturedQuad(const std::string& id, float h)
{
	BdaeWriter::Geometry g = assets::quad(id, false, h);
	BdaeWriter::VertexSource uv;
	uv.type = 2;
	uv.components = 2;
	uv.values = {0, 0, 50, 0, 50, 50, 0, 50};
	uv.quantized = true;
	uv.scale[0] = uv.scale[1] = uv.scale[2] = 0.01f;
	g.sources.push_back(uv);
	g.meshBuffers[0].texCoord0 = 2;
	return g;
}

//! The character: "Bip01" (the motion node) holding "Spine" with the body quad
//! and the leaves "Bone_x", "foot_Toe0" and "a_PIVOT"; an unnamed group at
//! (1, 2, 3) holding "muzzle" at (0, 0, 1) and an ambient light; the collision
//! box "Box01"; the levels "l0_hi" (quantised texture coordinates) and "l1_lo"
//! (a smaller quad); a camera "eye". Materials are the palette's.
inline BdaeWriter character()
{
	BdaeWriter w = assets::palette();
	w.geometries = {assets::quad("body", false, 1), assets::quad("Box01"), texturedQuad("hi", 2),
		assets::quad("lo", false, 0.5f)};
	w.cameras = {BdaeWriter::Camera{"eye", ""}};
	w.cameras[0].xfovOrMag = 60;
	w.cameras[0].aspect = 1.5f;
	w.lights = {BdaeWriter::Light{"amb", 0xFFFFFFFFu, 0}};
	BdaeWriter::Node body = part("body", {assets::geometryInstance("#body", {assets::WHITE_LIT})});
	BdaeWriter::Node spine = part("Spine", {}, {body});
	BdaeWriter::Node bip = part("Bip01", {}, {spine, part("Bone_x"), part("foot_Toe0"), part("a_PIVOT")});
	BdaeWriter::Node muzzle = part("muzzle");
	muzzle.translation[2] = 1;
	BdaeWriter::Node ambient = part("ambient", {BdaeWriter::Instance{4, "#amb"}});
	BdaeWriter::Node hi = part("l0_hi", {assets::geometryInstance("#hi", {assets::WHITE_LIT})});
	BdaeWriter::Node lo = part("l1_lo", {assets::geometryInstance("#lo", {assets::WHITE_LIT})});
	hi.translation[0] = lo.translation[0] = 5;
	w.withScene({bip, unnamed("group", {muzzle, ambient}, 1, 2, 3),
		part("Box01", {assets::geometryInstance("#Box01", {assets::RED_SOLID})}), hi, lo,
		part("eye", {BdaeWriter::Instance{1, "#eye"}})});
	return w;
}

//! A gun: "gun" holding the muzzle flash "muzzle_flash" (a green additive quad of half size 2 at
//! z 5, drawn unlit in its material's colour), a
//! second flash node "muzzle_spare" after it, the sight camera "sight" (an asset camera) and
//! "UpVector" 10 units above the camera.
inline BdaeWriter gun()
{
	BdaeWriter w = assets::palette();
	w.geometries = {assets::quad("flash", false, 2)};
	w.cameras = {BdaeWriter::Camera{"sight", ""}};
	w.cameras[0].xfovOrMag = 40;
	BdaeWriter::Node flash = part("muzzle_flash", {assets::geometryInstance("#flash", {assets::GREEN_ADD})});
	flash.translation[2] = 5;
	BdaeWriter::Node sight = part("sight", {BdaeWriter::Instance{1, "#sight"}});
	sight.translation[2] = -2;
	BdaeWriter::Node up = part("UpVector");
	up.translation[1] = 10;
	up.translation[2] = -2;
	w.withScene({part("gun", {}, {flash, part("muzzle_spare"), sight, up})});
	return w;
}

//! A turret: "MasterTurret" (the outer stage) holding "TurretRotateB" (the inner stage), which
//! holds the barrel, a red quad of half size 4 at z 10.
inline BdaeWriter turret()
{
	BdaeWriter w = assets::palette();
	w.geometries = {assets::quad("barrel", false, 4)};
	BdaeWriter::Node barrel = part("barrel", {assets::geometryInstance("#barrel", {assets::RED_SOLID})});
	barrel.translation[2] = 10;
	w.withScene({part("MasterTurret", {}, {part("TurretRotateB", {}, {barrel})})});
	return w;
}

//! An animation file of the character: "Bip01" moves from (0, 0, 0) to
//! (0, 0, bipTravel) and "Spine" from (0, 0, 0) to (spineX, 0, 0) over length ms.
inline BdaeWriter animation(int32_t length, float bipTravel, float spineX)
{
	BdaeWriter w;
	w.animations = {assets::keyed("Bip01-node", 1, {0, length}, {0, 0, 0, 0, 0, bipTravel}),
		assets::keyed("Spine-node", 1, {0, length}, {0, 0, 0, spineX, 0, 0})};
	return w;
}

//! Three quads whose materials' names carry the game's material rules: "decal_offset"
//! (polygon offset), "sign_offset_x" (the suffix inside the name: an ordinary
//! material) and "leaf_alphatest" (alpha-tested, no image), in nodes "decal",
//! "sign" and "leaf".
inline BdaeWriter materialRules()
{
	BdaeWriter w = assets::palette();
	w.materials = {BdaeWriter::Material{"decal_offset", assets::RED_SOLID},
		BdaeWriter::Material{"sign_offset_x", assets::RED_SOLID},
		BdaeWriter::Material{"leaf_alphatest", assets::WHITE_LIT}};
	w.geometries = {assets::quad("decal"), assets::quad("sign"), assets::quad("leaf")};
	w.withScene({assets::node("decal", {assets::geometryInstance("#decal", {0})}),
		assets::node("sign", {assets::geometryInstance("#sign", {1})}),
		assets::node("leaf", {assets::geometryInstance("#leaf", {2})})});
	return w;
}

//! First-person arms: "Bip01_Spine" at the origin holding "hands", a green additive quad (drawn
//! unlit in its material's colour) of half size 5 at
//! (0, 50, 30); "FPSCamCutscene" at (0, 50, 0) holding the asset camera "fpcam" (90 degrees,
//! square), turned to look along +z; "UpVector" 10 units above it.
inline BdaeWriter arms()
{
	BdaeWriter w = assets::palette();
	w.geometries = {assets::quad("hands", false, 5)};
	w.cameras = {BdaeWriter::Camera{"fpcam", ""}};
	w.cameras[0].xfovOrMag = 90;
	w.cameras[0].aspect = 1;
	BdaeWriter::Node hands = part("hands", {assets::geometryInstance("#hands", {assets::GREEN_ADD})});
	hands.translation[1] = 50;
	hands.translation[2] = 30;
	BdaeWriter::Node camera = part("fpcam", {BdaeWriter::Instance{1, "#fpcam"}});
	// an asset camera looks along its own -z
	camera.rotation[1] = 1;
	camera.rotation[3] = 0;
	BdaeWriter::Node holder = part("FPSCamCutscene", {}, {camera});
	holder.translation[1] = 50;
	BdaeWriter::Node up = part("UpVector");
	up.translation[1] = 60;
	w.withScene({part("Bip01_Spine", {}, {hands}), holder, up});
	return w;
}

//! The arms' idle animation ("us_idle_fp_bdae"): the spine still over length ms.
inline BdaeWriter armsIdle(int32_t length)
{
	BdaeWriter w;
	w.animations = {assets::keyed("Bip01_Spine-node", 1, {0, length}, {0, 0, 0, 0, 0, 0})};
	return w;
}

//! The paths of the model and its animations as the resource table lists them.
struct ModelFiles
{
	std::string model = "data/models/character.bdae";
	std::vector<std::string> animations = {
		"data/anims/char_walk.bdae", "data/anims/char_run.bdae", "data/anims/char_readme.txt"};
	std::string effect = "data/fx/spark.xml";
};

//! The animation files of ModelFiles, in order: walk (1000 ms, Bip01 10 forward,
//! Spine 2 sideways), run (500 ms, Bip01 20, Spine -2), and a file that is no
//! animation (its short name lacks "_bdae").
inline std::vector<std::vector<uint8_t>> animationFiles()
{
	const std::string text = "not an animation";
	return {animation(1000, 10, 2).build(), animation(500, 20, -2).build(),
		std::vector<uint8_t>(text.begin(), text.end())};
}

//! An effect file: a scene file holding one point-emitter particle system
//! ("spark") of the given rates and particle life, unlit.
inline std::string effectFile(int minPerSecond, int maxPerSecond, int lifeMs)
{
	SceneFileWriter w;
	w.openScene().openNode("particleSystem");
	w.attributes({{"bool", "Visible", "true"}, {"string", "Name", "spark"}, {"float", "ParticleWidth", "2"},
		{"float", "ParticleHeight", "2"}, {"enum", "Emitter", "Point"}, {"vector3d", "Direction", "0, 0.05, 0"},
		{"int", "MinParticlesPerSecond", std::to_string(minPerSecond)},
		{"int", "MaxParticlesPerSecond", std::to_string(maxPerSecond)}, {"color", "MinStartColor", "ffffffff"},
		{"color", "MaxStartColor", "ffffffff"}, {"int", "MinLifeTime", std::to_string(lifeMs)},
		{"int", "MaxLifeTime", std::to_string(lifeMs)}, {"int", "MaxAngleDegrees", "0"}});
	w.list("materials", {{{"bool", "Lighting", "false"}}});
	w.closeNode().closeScene();
	return w.str();
}

} // namespace models
} // namespace kvtest

#endif
