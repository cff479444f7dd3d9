#ifndef KV_TESTS_BDAEWRITER_H_INCLUDED
#define KV_TESTS_BDAEWRITER_H_INCLUDED

// A writer of ".bdae" asset files for the tests, the fuzz seeds and the
// benchmarks: records laid out from a description (every library, nodes,
// instances, bindings, image sequences), each pointer field stored as a file
// offset and listed in the relocation table. Indices are written as given, so
// a test can name any record, or none (-1).

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

class BdaeWriter
{
public:
	static const uint32_t NONE = 0xFFFFFFFFu;

	struct Binding
	{
		std::string file; //!< the material's asset file, or empty for this one
		std::string url;
		uint32_t index = 0;
	};
	//! A module of a modular skin: a controller instance.
	struct Module
	{
		std::string url;
		std::vector<Binding> bindings;
	};
	struct Category
	{
		std::string name, defaultModule;
		std::vector<Module> modules;
	};
	struct Instance
	{
		uint32_t type = 3; //!< 1 camera, 2 controller, 3 geometry, 4 light, 9 emitter, 10 force, 11 modular skin
		std::string url;
		std::string file; //!< a geometry's asset file
		std::vector<Binding> bindings;
		int32_t layer = 0;
		//! An emitter's force identifier list ("#" and a node's unique id each); none when empty.
		std::vector<std::string> forces;
		//! A modular skin with categories: the table in place of the url.
		std::vector<Category> categories;
		int32_t extraSlots = 0;
	};
	struct Billboard
	{
		int32_t mode = 0, facing = 0;
		float firstAxis[3] = {0, 0, 1};
		float secondAxis[3] = {0, 1, 0};
	};
	struct Node
	{
		std::string id, name, scope;
		float translation[3] = {0, 0, 0};
		float rotation[4] = {0, 0, 0, 1};
		float scale[3] = {1, 1, 1};
		uint32_t visibility = 1;
		uint32_t billboard = 0; //!< non-zero: the node carries billboardRecord
		std::string userProperty; //!< written as a text when not empty
		std::vector<Instance> instances;
		std::vector<Node> children;
		Billboard billboardRecord;
	};
	struct VisualScene
	{
		std::string id, name;
		std::vector<Node> nodes;
	};
	struct Source
	{
		std::vector<uint32_t> values;
		std::vector<std::string> texts; //!< when not empty: the values are these texts
		//! When not empty: these bytes packed, the count in 32-bit words.
		std::vector<uint8_t> bytes;

		static Source floats(const std::vector<float>& v);
		static Source times(const std::vector<int32_t>& v);
		static Source packed(const std::vector<uint8_t>& v);
	};
	struct Sampler
	{
		uint32_t interpolation = 1, input = 0, output = 1, inTangent = NONE, outTangent = NONE;
	};
	struct Animation
	{
		std::string id;
		std::vector<Source> sources;
		std::vector<Sampler> samplers;
		std::string target;
		uint32_t type = 1;
		uint8_t sub = 0;
		//! When not empty: one channel of each type, all on the target (sub 0), in place of the one above.
		std::vector<uint32_t> channelTypes;
		//! When not empty: the default value block.
		std::vector<float> defaults;
	};
	struct Image
	{
		std::string id, file;
		//! Non-zero: an image sequence of these frames (keys, texture slots, file names).
		uint32_t sequence = 0;
		std::vector<std::string> frames;
	};
	struct TextureEntry
	{
		uint32_t sampler = 0;
		float offsetU = 0, offsetV = 0, rotation = 0, scaleU = 1, scaleV = 1;
	};
	struct Param
	{
		uint8_t kind = 0; //!< 1 texture list, else a colour
		uint32_t color = 0xFFFFFFFFu; //!< SColor layout: red in the low byte, alpha in the high
		bool none = false; //!< no value at all
		std::vector<TextureEntry> textures;
	};
	struct Effect
	{
		std::string id;
		Param ambient, diffuse, specular, emission, param44, transparent;
		float shininess = 0, transparency = 1;
		uint32_t doubleSided = 0;
		std::vector<uint32_t> samplers; //!< indices into images
		std::vector<uint32_t> images; //!< indices into the image library
	};
	struct Material
	{
		std::string id;
		uint32_t effect = 0, additive = 0, color = 0xFFFFFFFFu, image1 = NONE, image2 = NONE;
		float typeParam = 0;
		uint32_t transparent = 0, backCulling = 1, frontCulling = 0;
		std::string animationTarget; //!< "#" and the target id of its animations; none when empty
	};
	//! One vertex component's values, one row of `components` scalars per vertex,
	//! stored as the type says (6 float, 2 or 3 16-bit, 0 or 1 8-bit; converted
	//! by truncation).
	struct VertexSource
	{
		uint32_t type = 6;
		uint32_t components = 3;
		std::vector<float> values;
		bool quantized = false; //!< interleaved layout: a quantization record
		float scale[3] = {1, 1, 1}, offset[3] = {0, 0, 0};
	};
	struct MeshBuffer
	{
		uint32_t kind = 0; //!< 0 triangles, 1 strip, 2 lines, 3 line strip, 4 line loop
		int8_t position = 0, normal = -1, texCoord0 = -1, texCoord1 = -1, color0 = -1;
		std::vector<uint16_t> indices;
		int16_t first = 0, last = 0; //!< last inclusive
		float box[6] = {-1, -1, -1, 1, 1, 1};
	};
	struct Geometry
	{
		std::string id;
		uint32_t skip = 0;
		uint32_t buffers = 1; //!< zero-filled buffer records, when meshBuffers is empty
		float box[6] = {-1, -1, -1, 1, 1, 1};
		bool interleaved = true;
		std::vector<VertexSource> sources;
		std::vector<MeshBuffer> meshBuffers;
		//! Interleaved layout, when not empty: these offsets instead of the packed ones.
		std::vector<uint32_t> offsets;
		//! Interleaved layout, when not 0: this vertex count instead of the sources' rows
		//! (the data still holds the sources' rows only).
		uint32_t vertexCount = 0;
	};
	struct Controller
	{
		uint32_t type = 0; //!< 0 skin, 1 morph
		std::string id;
		std::vector<uint32_t> morphTargets; //!< geometry indices
		std::vector<float> weights;
		//! "#" and the id of the morph's base or of the mesh a skin deforms; a skin
		//! without one has no data record.
		std::string source;
		uint32_t method = 0; //!< morph: 0 normalized, else relative
		// skin data
		float bindShape[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
		std::vector<std::string> joints; //!< scope ids
		std::vector<float> inverseBind; //!< 16 per joint
		std::vector<float> skinWeights;
		std::vector<uint8_t> influenceCounts; //!< one per vertex of the source
		std::vector<uint16_t> influences; //!< (joint, weight index) pairs
		std::vector<float> jointBoxes; //!< 6 per joint; empty for none
	};
	struct Camera
	{
		std::string id, target;
		uint32_t projection = 0; //!< 0 perspective
		float xfovOrMag = 90, aspect = 1;
	};
	struct Light
	{
		std::string id;
		uint32_t color = 0xFFFFFFFFu; //!< bytes red, green, blue, alpha from the low one
		uint32_t type = 1; //!< 0 ambient, 1 point, 2 spot, 3 directional
		float intensity = 1;
		std::vector<float> params; //!< attenuation (3), cone angle, falloff; empty: no block
	};
	//! A particle emitter record; shape and direction blocks are written when not empty.
	struct Emitter
	{
		Emitter() {}
		Emitter(const char* name) : id(name) {}
		Emitter(std::string name) : id(std::move(name)) {}
		std::string id;
		int32_t type = 0; //!< 0 box, 1 sphere, 2 cylinder
		std::vector<float> shape;
		int32_t maxParticles = 0;
		float birthRate = 0, life = 0, lifeVariation = 0;
		float targetSize = 1, sizeVariation = 0, sizeGrowthTime = 0, sizeFadeTime = 0;
		float speed = 0, speedVariation = 0;
		int32_t directionType = 0; //!< 0 random, 1 given, 2 variation only
		std::vector<float> direction;
		float animOffset = 0, animOffsetVariation = 0;
		int32_t animKeyMappingType = 0;
		float animLength = 0, animLengthVariation = 0, animScale = 0, animScaleVariation = 0;
	};
	struct Force
	{
		std::string id;
		uint32_t kind = 0;
		uint32_t params[7] = {};
	};
	struct Clip
	{
		std::string name;
		uint32_t start = 0, end = 0;
	};
	//! Events of equal neighbouring times form one group of the event table.
	struct Event
	{
		uint32_t time = 0;
		std::string name;
	};
	struct SceneInstance
	{
		uint32_t type = 6;
		std::string url;
	};

	std::string version = "0,0,0,324";
	uint32_t upAxis = 1;
	std::vector<Animation> animations;
	std::vector<Clip> clips;
	bool hasEvents = false;
	std::vector<Event> events;
	std::vector<Camera> cameras;
	std::vector<Light> lights;
	std::vector<Image> images;
	std::vector<Effect> effects;
	std::vector<Material> materials;
	std::vector<Geometry> geometries;
	std::vector<Controller> controllers;
	std::vector<Emitter> emitters;
	std::vector<Force> forces;
	std::vector<VisualScene> visualScenes;
	std::vector<SceneInstance> scene;

	//! The shift boundary of the header (offset 8).
	int32_t shiftBoundary = 32;
	//! Flag bits of the header (offset 6).
	uint16_t flags = 0;
	//! The value of the spare data word that entry 0 names.
	uint32_t entry0Value = 0xC0FFEE;

	//! A scene of one visual scene "#vs" holding the nodes, listed in the scene.
	BdaeWriter& withScene(const std::vector<Node>& nodes);

	std::vector<uint8_t> build() const;
	//! The same bytes in a string, as pack files hold them.
	std::string bytes() const;

	//! Where things landed in the last build (file offsets).
	struct Layout
	{
		uint32_t relocations = 0;
		uint32_t dataStart = 0;
		uint32_t entry0Field = 0; //!< the spare word entry 0 names
		uint32_t root = 0;
	};
	const Layout& layout() const { return Last; }

private:
	mutable Layout Last;
};

} // namespace kvtest

#endif
