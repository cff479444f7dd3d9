#include "engine/nodes/CQuake3ShaderSceneNode.h"

#include "engine/core/ruvMath.h"
#include "engine/io/IFileSystem.h"
#include "engine/os/os.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/SViewFrustum.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace ruv
{
namespace scene
{

namespace
{

const c8* const kModifiers[] = {"tcmod", "deformvertexes", "rgbgen", "tcgen", "map"};
const c8* const kFunctions[] = {"scroll", "scale", "rotate", "stretch", "turb", "wave", "identity", "vertex",
	"texture", "lightmap", "environment", "$lightmap", "bulge", "autosprite"};

enum
{
	MOD_TCMOD = 0,
	MOD_DEFORMVERTEXES = 1
};

enum
{
	FN_SCROLL = 0,
	FN_SCALE,
	FN_ROTATE,
	FN_STRETCH,
	FN_TURB,
	FN_WAVE,
	FN_IDENTITY,
	FN_VERTEX,
	FN_TEXTURE,
	FN_LIGHTMAP,
	FN_ENVIRONMENT,
	FN_DOLLAR_LIGHTMAP,
	FN_BULGE,
	FN_AUTOSPRITE
};

//! The value of a setting in a group; a missing group reads as empty (the built-in
//! "noshader" has one group only).
const core::stringc& groupValue(const quake3::SShader& shader, u32 group, const c8* name)
{
	return shader.getGroup(group).get(name);
}

void normalize(core::vector3df& v)
{
	const f32 len2 = v.X * v.X + v.Y * v.Y + v.Z * v.Z;
	if (len2 != 0.f)
	{
		const f32 k = 1.f / std::sqrt(len2);
		v.X *= k;
		v.Y *= k;
		v.Z *= k;
	}
}

//! Set-ups by shader groups, file system and video driver: the textures a stage names
//! depend on all three.
using Q3SetUpKey = std::tuple<const void*, const void*, const void*>;

std::map<Q3SetUpKey, SQuake3ShaderSetUp*>& q3NodeSetUps()
{
	static std::map<Q3SetUpKey, SQuake3ShaderSetUp*> setUps;
	return setUps;
}

} // namespace

struct SQuake3ShaderSetUp
{
	//! A line of a group whose name is a modifier, and that modifier.
	struct SModifierLine
	{
		u32 variable;
		s32 modifier;
	};
	struct SStage
	{
		SStage() : lightmap(false), textured(false), depthFunction(0), depthWrite(false) {}
		//! The textures; empty for a "$lightmap" map, which is each node's own lightmap.
		CQuake3ShaderSceneNode::SQ3Texture look;
		bool lightmap;
		bool textured;
		u32 depthFunction;
		bool depthWrite;
		quake3::SBlendFunc blend;
		std::vector<SModifierLine> modifiers;
	};

	SQuake3ShaderSetUp()
	    : users(0), cullBack(true), transparent(false), groups(nullptr), fileSystem(nullptr), driver(nullptr)
	{
	}

	Q3SetUpKey key;
	u32 users;
	std::vector<SStage> stages;
	bool cullBack;
	bool transparent;
	// held, so that no other shader, file system or driver takes their address while this is listed
	quake3::SVarGroupList* groups;
	io::IFileSystem* fileSystem;
	video::IVideoDriver* driver;
};

CQuake3ShaderSceneNode::CQuake3ShaderSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
	io::IFileSystem* fileSystem, IMeshBuffer* buffer, const quake3::SShader* shader)
	: ISceneNode(parent, mgr, id, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1.f, 1.f, 1.f)),
	  DrawBuffer(new (EMH_DEFAULT) SMeshBuffer()), SourceBuffer(new (EMH_DEFAULT) SMeshBufferLightMap()),
	  SetUp(nullptr), Time(0.f), FrameTime(0.f), FramesChosen(false), TCoordsMade(-1)
{
	// the record is copied and its groups held: the level mesh may go first
	if (shader)
	{
		Shader = *shader;
		if (Shader.groupList)
			Shader.groupList->grab();
	}
	setName(Shader.name);
	if (buffer && buffer->getVertexType() == video::EVT_2TCOORDS && buffer->getIndexType() == video::EIT_16BIT)
		cloneBuffer(buffer);
	loadTextures(fileSystem);
	setAutomaticCulling(EAC_BOX);
}

CQuake3ShaderSceneNode::~CQuake3ShaderSceneNode()
{
	DrawBuffer->drop();
	SourceBuffer->drop();
	if (SetUp && --SetUp->users == 0)
	{
		q3NodeSetUps().erase(SetUp->key);
		if (SetUp->groups)
			SetUp->groups->drop();
		if (SetUp->fileSystem)
			SetUp->fileSystem->drop();
		if (SetUp->driver)
			SetUp->driver->drop();
		delete SetUp;
	}
	if (Shader.groupList)
		Shader.groupList->drop();
}

void CQuake3ShaderSceneNode::cloneBuffer(IMeshBuffer* buffer)
{
	// read through the interface: any buffer of these vertices and indices will do
	DrawBuffer->Material = buffer->getMaterial();
	SourceBuffer->Material = buffer->getMaterial();
	const u32 indices = buffer->getIndexCount();
	const u16* index = buffer->getIndices();
	DrawBuffer->Indices.reallocate(indices);
	SourceBuffer->Indices.reallocate(indices);
	for (u32 i = 0; i < indices; ++i)
	{
		DrawBuffer->Indices.push_back(index[i]);
		SourceBuffer->Indices.push_back(index[i]);
	}

	const u32 vertices = buffer->getVertexCount();
	const video::S3DVertex2TCoords* vertex = static_cast<const video::S3DVertex2TCoords*>(buffer->getVertices());
	DrawBuffer->Vertices.reallocate(vertices);
	SourceBuffer->Vertices.reallocate(vertices);
	for (u32 i = 0; i < vertices; ++i)
	{
		const video::S3DVertex2TCoords& v = vertex[i];
		SourceBuffer->Vertices.push_back(v);
		DrawBuffer->Vertices.push_back(
			video::S3DVertex(v.Pos, v.Normal, video::SColor(0xFFFFFFFFu), v.TCoords));
	}

	// the node stands at the centre of its geometry, which is stored relative to it
	DrawBuffer->recalculateBoundingBox();
	const core::vector3df centre = DrawBuffer->getBoundingBox().getCenter();
	setPosition(centre);
	for (u32 i = 0; i < vertices; ++i)
	{
		DrawBuffer->Vertices[i].Pos -= centre;
		SourceBuffer->Vertices[i].Pos -= centre;
	}
	DrawBuffer->recalculateBoundingBox();
	SourceBuffer->recalculateBoundingBox();
}

void CQuake3ShaderSceneNode::loadTextures(io::IFileSystem* fileSystem)
{
	// the buffer's own lightmap, for every "$lightmap" stage
	LightmapStage.textures.push_back(SourceBuffer->Material.getTexture(1));

	// Nodes of one shader share what its lines give: a level shows many buffers of
	// one shader, and each reading all its lines and texture names again would cost
	// buffers x lines.
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	const Q3SetUpKey key(Shader.groupList, fileSystem, driver);
	std::map<Q3SetUpKey, SQuake3ShaderSetUp*>& setUps = q3NodeSetUps();
	const auto found = setUps.find(key);
	if (found != setUps.end())
	{
		SetUp = found->second;
		++SetUp->users;
		return;
	}

	SetUp = new (EMH_DEFAULT) SQuake3ShaderSetUp();
	SetUp->key = key;
	SetUp->users = 1;
	SetUp->groups = Shader.groupList;
	if (SetUp->groups)
		SetUp->groups->grab();
	SetUp->fileSystem = fileSystem;
	if (fileSystem)
		fileSystem->grab();
	SetUp->driver = driver;
	if (driver)
		driver->grab();
	setUps.emplace(key, SetUp);

	const u32 groups = Shader.getGroupCount();
	std::vector<SQuake3ShaderSetUp::SStage>& stages = SetUp->stages;
	stages.resize(groups);
	// maps of all stages first, then animated maps, then clamped maps: the order in
	// which the driver meets the textures
	for (u32 i = 0; i < groups; ++i)
	{
		const core::stringc& map = groupValue(Shader, i, "map");
		if (map.size() == 0)
			continue;
		if (map == "$lightmap")
			stages[i].lightmap = true;
		else
		{
			u32 pos = 0;
			quake3::getTextures(stages[i].look.textures, map, pos, fileSystem, driver);
		}
	}
	for (u32 i = 0; i < groups; ++i)
	{
		if (stages[i].lightmap || stages[i].look.textures.size())
			continue;
		const core::stringc& animmap = groupValue(Shader, i, "animmap");
		if (animmap.size() == 0)
			continue;
		u32 pos = 0;
		const f32 frequency = quake3::getAsFloat(animmap, pos);
		stages[i].look.frequency = frequency > 0.0001f ? frequency : 0.0001f;
		quake3::getTextures(stages[i].look.textures, animmap, pos, fileSystem, driver);
	}
	for (u32 i = 0; i < groups; ++i)
	{
		if (stages[i].lightmap || stages[i].look.textures.size())
			continue;
		const core::stringc& clampmap = groupValue(Shader, i, "clampmap");
		if (clampmap.size() == 0)
			continue;
		stages[i].look.wrapMode = 1;
		u32 pos = 0;
		quake3::getTextures(stages[i].look.textures, clampmap, pos, fileSystem, driver);
	}

	for (u32 i = 0; i < groups; ++i)
	{
		SQuake3ShaderSetUp::SStage& stage = stages[i];
		const quake3::SVarGroup& group = Shader.getGroup(i);
		stage.textured = stage.lightmap || stage.look.textures.size() != 0;
		stage.depthFunction = quake3::getDepthFunction(group.get("depthfunc"));
		stage.depthWrite = group.getIndex("depthwrite") >= 0;
		quake3::getBlendFunc(group.get("blendfunc"), stage.blend);
		quake3::getBlendFunc(group.get("alphafunc"), stage.blend);
		// drawing walks only the lines that animate, not every line of the group
		for (u32 g = 0; g < group.variables.size(); ++g)
		{
			u32 pos = 0;
			const s32 modifier = quake3::isEqual(group.variables[g].name, pos, (const c8**)kModifiers, 5);
			if (modifier != -2)
				stage.modifiers.push_back({g, modifier});
		}
	}

	SetUp->cullBack = quake3::isDisabled(groupValue(Shader, 1, "cull"));
	// a "trans" surface is transparent; otherwise the first stage with textures decides
	SetUp->transparent = Shader.getGroup(1).hasVariable("surfaceparm", "trans");
	for (u32 i = 0; i < groups && !SetUp->transparent; ++i)
		if (stages[i].textured)
		{
			SetUp->transparent = stages[i].blend.isTransparent;
			break;
		}
}

const CQuake3ShaderSceneNode::SQ3Texture& CQuake3ShaderSceneNode::stageLook(u32 i) const
{
	const SQuake3ShaderSetUp::SStage& stage = SetUp->stages[i];
	return stage.lightmap ? LightmapStage : stage.look;
}

u32 CQuake3ShaderSceneNode::frameOf(u32 i) const
{
	// an animated map shows the frame that the last drawing chose
	const SQ3Texture& q = stageLook(i);
	if (!FramesChosen || q.frequency == 0.f || q.textures.size() == 0)
		return 0;
	// a huge or NaN product gets a defined frame
	const s32 n = (s32)q.textures.size();
	const s32 f = core::truncToS32(std::floor((f64)q.frequency * (f64)FrameTime)) % n;
	return (u32)(f < 0 ? f + n : f);
}

bool CQuake3ShaderSceneNode::isTransparent() const { return SetUp->transparent; }

void CQuake3ShaderSceneNode::OnRegisterSceneNode()
{
	if (isVisible())
		SceneManager->registerNodeForRendering(this, nullptr, nullptr, isTransparent() ? ESNRP_TRANSPARENT : ESNRP_SOLID,
			nullptr, RENDERING_LAYER_OF_NODE);
	ISceneNode::OnRegisterSceneNode();
}

void CQuake3ShaderSceneNode::OnAnimate(u32 timeMs)
{
	Time = (f32)timeMs * 0.001f;
	ISceneNode::OnAnimate(timeMs);
}

const core::aabbox3df& CQuake3ShaderSceneNode::getBoundingBox() const { return DrawBuffer->getBoundingBox(); }

u32 CQuake3ShaderSceneNode::getMaterialCount() const { return (u32)SetUp->stages.size(); }

video::SMaterial* CQuake3ShaderSceneNode::getMaterial(u32 i)
{
	if (i >= SetUp->stages.size())
		return nullptr;
	video::SMaterial& m = DrawBuffer->Material;
	m.setTexture(0, nullptr);
	const SQ3Texture& stage = stageLook(i);
	const u32 frame = frameOf(i);
	if (frame != 0 && frame < stage.textures.size() && stage.textures[frame])
		m.setTexture(0, stage.textures[frame]);
	return &m;
}

void CQuake3ShaderSceneNode::render(void* renderData)
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	const E_SCENE_NODE_RENDER_PASS pass = SceneManager->getSceneNodeRenderPass();

	video::SMaterial material;
	material.setFlag(video::EMF_LIGHTING, false);
	material.setTexture(1, nullptr);
	material.setFlag(video::EMF_NORMALIZE_NORMALS, false);
	material.setFlag(video::EMF_BACK_FACE_CULLING, SetUp->cullBack);

	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);

	// this drawing chooses the frames of animated maps
	FrameTime = Time;
	FramesChosen = true;
	TCoordsMade = -1;
	u32 drawn = 0;
	for (u32 i = 0; i < SetUp->stages.size(); ++i)
	{
		core::matrix4 textureMatrix;
		animate(i, textureMatrix);

		const SQuake3ShaderSetUp::SStage& look = SetUp->stages[i];
		if (!look.textured)
			continue;
		const SQ3Texture& stage = stageLook(i);
		const u32 frame = frameOf(i);
		video::ITexture* texture = frame < stage.textures.size() ? stage.textures[frame] : nullptr;
		material.setTexture(0, texture);
		material.setZBufferFunc(look.depthFunction);
		const bool depthWrite = look.depthWrite || (drawn == 0 && pass != ESNRP_TRANSPARENT);
		material.setFlag(video::EMF_ZWRITE_ENABLE, depthWrite);

		const quake3::SBlendFunc& blend = look.blend;
		material.setMaterialType((video::E_MATERIAL_TYPE)blend.type);
		material.setMaterialTypeParam(blend.param);
		material.setTextureMatrix(0, &textureMatrix);

		if (texture)
		{
			const video::E_TEXTURE_WRAP wrap = stage.wrapMode ? video::ETW_CLAMP : video::ETW_REPEAT;
			texture->setWrapS(wrap);
			texture->setWrapT(wrap);
		}
		driver->setMaterial(material);
		driver->drawMeshBuffer(DrawBuffer);
		++drawn;
	}
	// outside a drawing the coordinates are always written
	TCoordsMade = -1;

	if (DebugDataVisible & 1)
	{
		video::SMaterial m;
		m.setFlag(video::EMF_LIGHTING, false);
		driver->setMaterial(m);
		driver->draw3DBox(getBoundingBox(), video::SColor(0x00FFFFFFu));
	}
}

void CQuake3ShaderSceneNode::animate(u32 stage, core::matrix4& texture)
{
	// the stage's frame follows the time that render has noted (frameOf)
	const quake3::SVarGroup& group = Shader.getGroup(stage);
	core::matrix4 m2;
	quake3::SModifierFunction function;
	function.function = 0;

	// lines whose name is no modifier change nothing: only the others are walked
	for (const SQuake3ShaderSetUp::SModifierLine& line : SetUp->stages[stage].modifiers)
	{
		const quake3::SVariable& v = group.variables[line.variable];
		function.modifier = line.modifier;
		if (function.modifier == MOD_TCMOD)
			m2.makeIdentity();

		u32 pos = 0;
		function.function = quake3::isEqual(v.content, pos, (const c8**)kFunctions, 14);
		switch (function.function)
		{
		case FN_SCROLL:
		{
			const f32 sx = quake3::getAsFloat(v.content, pos);
			const f32 sy = quake3::getAsFloat(v.content, pos);
			m2[8] = sx * Time;
			m2[9] = sy * Time;
			break;
		}
		case FN_SCALE:
		{
			const f32 sx = quake3::getAsFloat(v.content, pos);
			const f32 sy = quake3::getAsFloat(v.content, pos);
			m2[0] = sx;
			m2[5] = sy;
			break;
		}
		case FN_ROTATE:
		{
			const f32 a = quake3::getAsFloat(v.content, pos) * 0.017453292f * Time;
			const f32 s = std::sin(a);
			const f32 c = std::cos(a);
			m2[0] = c;
			m2[1] = s;
			m2[4] = -s;
			m2[5] = c;
			m2[8] = 0.5f * (s - c) + 0.5f;
			m2[9] = -0.5f * (c + s) + 0.5f;
			break;
		}
		case FN_STRETCH:
		case FN_TURB:
		case FN_WAVE:
		case FN_IDENTITY:
		case FN_VERTEX:
			function.waveForm = 0;
			if (function.function == FN_WAVE && function.modifier == MOD_DEFORMVERTEXES)
			{
				function.spread = quake3::getAsFloat(v.content, pos);
				quake3::getModifierFunc(function, v.content, pos);
			}
			else if (function.function <= FN_WAVE)
				quake3::getModifierFunc(function, v.content, pos);

			if (function.function == FN_STRETCH)
			{
				const f32 s = 1.f / function.evaluate(Time);
				m2[0] = s;
				m2[5] = s;
				m2[8] = -0.5f * s + 0.5f;
				m2[9] = -0.5f * s + 0.5f;
			}
			else if (function.function == FN_WAVE && function.modifier == MOD_DEFORMVERTEXES)
				vertextransform_wave(Time, function);
			else if (function.function != FN_TURB)
				vertextransform_rgbgen(Time, function);
			break;
		case FN_TEXTURE:
		case FN_LIGHTMAP:
		case FN_ENVIRONMENT:
			function.tcgen = function.function;
			break;
		case FN_DOLLAR_LIGHTMAP:
			function.tcgen = FN_LIGHTMAP;
			break;
		case FN_BULGE:
			function.waveForm = 0;
			function.base = quake3::getAsFloat(v.content, pos);
			function.amplitude = quake3::getAsFloat(v.content, pos);
			function.frequency = quake3::getAsFloat(v.content, pos);
			vertextransform_bulge(Time, function);
			break;
		case FN_AUTOSPRITE:
			vertextransform_autosprite(Time, function);
			break;
		default:
			break;
		}

		if (function.modifier == MOD_TCMOD && !m2.isIdentity())
			texture *= m2;
	}

	vertextransform_tcgen(Time, function);
}

void CQuake3ShaderSceneNode::vertextransform_wave(f32 dt, quake3::SModifierFunction& function)
{
	function.spread = 1.f / function.spread;
	const f32 phase = function.phase;
	const u32 n = DrawBuffer->getVertexCount();
	for (u32 i = 0; i < n; ++i)
	{
		const video::S3DVertex2TCoords& src = SourceBuffer->Vertices[i];
		function.phase = phase + (src.Pos.X + src.Pos.Y + src.Pos.Z) * function.spread;
		const f32 w = function.evaluate(dt);
		DrawBuffer->Vertices[i].Pos = src.Pos + src.Normal * w;
	}
}

void CQuake3ShaderSceneNode::vertextransform_bulge(f32 dt, quake3::SModifierFunction& function)
{
	function.waveForm = 0;
	function.spread = 1.f / function.base;
	const f32 t = 0.1f * function.frequency * dt;
	const f32 phase = function.phase;
	const f64 pi = 3.141592653589793;
	const u32 n = DrawBuffer->getVertexCount();
	for (u32 i = 0; i < n; ++i)
	{
		const video::S3DVertex2TCoords& src = SourceBuffer->Vertices[i];
		function.phase = phase + function.spread * src.TCoords.X;
		f32 x = (t + function.phase) * function.frequency;
		x = x - std::floor(x);
		const f32 w = function.base + (f32)std::sin(2.0 * pi * x) * function.amplitude;
		DrawBuffer->Vertices[i].Pos = src.Pos + src.Normal * w;
	}
}

void CQuake3ShaderSceneNode::vertextransform_autosprite(f32 dt, quake3::SModifierFunction& function)
{
	// without a camera there is nothing to face
	const ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (!camera)
		return;
	const core::matrix4& m = camera->getViewFrustum()->Matrices[SViewFrustum::ETS_VIEW];
	const core::vector3df view(-m[2], -m[6], -m[10]);

	// whole quads only: a trailing part of one is left as it is
	const u32 n = DrawBuffer->getVertexCount() & ~3u;
	for (u32 i = 0; i < n; i += 4)
	{
		core::aabbox3df box(SourceBuffer->Vertices[i].Pos);
		for (u32 k = 1; k < 4; ++k)
			box.addInternalPoint(SourceBuffer->Vertices[i + k].Pos);
		const core::vector3df c = box.getCenter();
		const core::vector3df h = box.getExtent() * 0.5f;
		const core::vector3df r = core::vector3df(m[0], m[4], m[8]) * h.Z;
		const core::vector3df u = core::vector3df(m[1], m[5], m[9]) * h.Y;
		DrawBuffer->Vertices[i + 0].Pos = c + r + u;
		DrawBuffer->Vertices[i + 1].Pos = c - r - u;
		DrawBuffer->Vertices[i + 2].Pos = c + r - u;
		DrawBuffer->Vertices[i + 3].Pos = c - r + u;
		for (u32 k = 0; k < 4; ++k)
			DrawBuffer->Vertices[i + k].Normal = view;
	}
}

void CQuake3ShaderSceneNode::vertextransform_rgbgen(f32 dt, quake3::SModifierFunction& function)
{
	const u32 n = DrawBuffer->getVertexCount();
	switch (function.function)
	{
	case FN_IDENTITY:
		for (u32 i = 0; i < n; ++i)
			DrawBuffer->Vertices[i].Color = video::SColor(0xFFFFFFFFu);
		break;
	case FN_VERTEX:
		for (u32 i = 0; i < n; ++i)
			DrawBuffer->Vertices[i].Color = SourceBuffer->Vertices[i].Color;
		break;
	case FN_WAVE:
	{
		// a huge or NaN wave gets a defined grey
		s32 b = core::truncToS32(std::floor((f64)function.evaluate(dt) * 255.0));
		b = b < 0 ? 0 : (b > 255 ? 255 : b);
		const video::SColor grey((u32)b, (u32)b, (u32)b, (u32)b);
		for (u32 i = 0; i < n; ++i)
			DrawBuffer->Vertices[i].Color = grey;
		break;
	}
	default:
		break;
	}
}

void CQuake3ShaderSceneNode::vertextransform_tcgen(f32 dt, quake3::SModifierFunction& function)
{
	// Every stage ends here, most of them with the same source: coordinates this drawing
	// already wrote are not written again, or a shader of many stages would cost
	// stages x vertices each frame. Nothing else in a drawing writes them, and the
	// camera stays where it is.
	if (function.tcgen == TCoordsMade)
		return;
	const u32 n = DrawBuffer->getVertexCount();
	switch (function.tcgen)
	{
	case FN_TEXTURE:
		for (u32 i = 0; i < n; ++i)
			DrawBuffer->Vertices[i].TCoords = SourceBuffer->Vertices[i].TCoords;
		TCoordsMade = FN_TEXTURE;
		break;
	case FN_LIGHTMAP:
		for (u32 i = 0; i < n; ++i)
			DrawBuffer->Vertices[i].TCoords = SourceBuffer->Vertices[i].TCoords2;
		TCoordsMade = FN_LIGHTMAP;
		break;
	case FN_ENVIRONMENT:
	{
		const ICameraSceneNode* camera = SceneManager->getActiveCamera();
		if (!camera)
			break;
		TCoordsMade = FN_ENVIRONMENT;
		const SViewFrustum* frustum = camera->getViewFrustum();
		const core::matrix4& view = frustum->Matrices[SViewFrustum::ETS_VIEW];
		const core::matrix4& inverse = frustum->Matrices[SViewFrustum::ETS_VIEW_INVERSE];
		core::vector3df a(1.f, 0.f, 0.f);
		core::vector3df b(0.f, 1.f, 0.f);
		inverse.transformVect(a);
		inverse.transformVect(b);
		normalize(a);
		normalize(b);
		for (u32 i = 0; i < n; ++i)
		{
			core::vector3df p = SourceBuffer->Vertices[i].Pos;
			view.transformVect(p);
			normalize(p);
			DrawBuffer->Vertices[i].TCoords.X = p.dotProduct(a) * 0.5f + 0.5f;
			DrawBuffer->Vertices[i].TCoords.Y = p.dotProduct(b) * -0.5f - 0.5f + 1.f;
		}
		break;
	}
	default:
		break;
	}
}

void CQuake3ShaderSceneNode::transformtex(const core::matrix4& m, u32 addressMode)
{
	TCoordsMade = -1;
	const u32 n = DrawBuffer->getVertexCount();
	for (u32 i = 0; i < n; ++i)
	{
		core::vector2df& t = DrawBuffer->Vertices[i].TCoords;
		const f32 u = m[0] * t.X + m[4] * t.Y + m[8];
		const f32 v = m[1] * t.X + m[5] * t.Y + m[9];
		t.X = addressMode == 0 ? core::clamp(u, 0.f, 1.f) : u;
		t.Y = addressMode == 0 ? core::clamp(v, 0.f, 1.f) : v;
	}
}

} // namespace scene
} // namespace ruv
