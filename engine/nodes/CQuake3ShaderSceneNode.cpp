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

} // namespace

CQuake3ShaderSceneNode::CQuake3ShaderSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
	io::IFileSystem* fileSystem, IMeshBuffer* buffer, const quake3::SShader* shader)
	: ISceneNode(parent, mgr, id, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1.f, 1.f, 1.f)),
	  DrawBuffer(new (EMH_DEFAULT) SMeshBuffer()), SourceBuffer(new (EMH_DEFAULT) SMeshBufferLightMap()), Time(0.f)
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
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	const u32 groups = Shader.getGroupCount();
	StageTextures.clear();
	StageTextures.set_used(groups);
	for (u32 i = 0; i < groups; ++i)
		StageTextures[i] = SQ3Texture();

	for (u32 i = 0; i < groups; ++i)
	{
		const core::stringc& map = groupValue(Shader, i, "map");
		if (map.size() == 0)
			continue;
		if (map == "$lightmap")
			StageTextures[i].textures.push_back(SourceBuffer->Material.getTexture(1));
		else
		{
			u32 pos = 0;
			quake3::getTextures(StageTextures[i].textures, map, pos, fileSystem, driver);
		}
	}
	for (u32 i = 0; i < groups; ++i)
	{
		if (StageTextures[i].textures.size())
			continue;
		const core::stringc& animmap = groupValue(Shader, i, "animmap");
		if (animmap.size() == 0)
			continue;
		u32 pos = 0;
		const f32 frequency = quake3::getAsFloat(animmap, pos);
		StageTextures[i].frequency = frequency > 0.0001f ? frequency : 0.0001f;
		quake3::getTextures(StageTextures[i].textures, animmap, pos, fileSystem, driver);
	}
	for (u32 i = 0; i < groups; ++i)
	{
		if (StageTextures[i].textures.size())
			continue;
		const core::stringc& clampmap = groupValue(Shader, i, "clampmap");
		if (clampmap.size() == 0)
			continue;
		StageTextures[i].wrapMode = 1;
		u32 pos = 0;
		quake3::getTextures(StageTextures[i].textures, clampmap, pos, fileSystem, driver);
	}
}

bool CQuake3ShaderSceneNode::isTransparent() const
{
	if (Shader.getGroup(1).hasVariable("surfaceparm", "trans"))
		return true;
	for (u32 i = 0; i < StageTextures.size(); ++i)
	{
		if (StageTextures[i].textures.size() == 0)
			continue;
		quake3::SBlendFunc blend;
		quake3::getBlendFunc(groupValue(Shader, i, "blendfunc"), blend);
		quake3::getBlendFunc(groupValue(Shader, i, "alphafunc"), blend);
		return blend.isTransparent;
	}
	return false;
}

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

u32 CQuake3ShaderSceneNode::getMaterialCount() const { return StageTextures.size(); }

video::SMaterial* CQuake3ShaderSceneNode::getMaterial(u32 i)
{
	if (i >= StageTextures.size())
		return nullptr;
	video::SMaterial& m = DrawBuffer->Material;
	m.setTexture(0, nullptr);
	const SQ3Texture& stage = StageTextures[i];
	if (stage.frame != 0 && stage.frame < stage.textures.size() && stage.textures[stage.frame])
		m.setTexture(0, stage.textures[stage.frame]);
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
	material.setFlag(video::EMF_BACK_FACE_CULLING, quake3::isDisabled(groupValue(Shader, 1, "cull")));

	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);

	u32 drawn = 0;
	for (u32 i = 0; i < Shader.getGroupCount(); ++i)
	{
		core::matrix4 textureMatrix;
		animate(i, textureMatrix);

		const SQ3Texture& stage = StageTextures[i];
		if (stage.textures.size() == 0)
			continue;
		video::ITexture* texture = stage.frame < stage.textures.size() ? stage.textures[stage.frame] : nullptr;
		material.setTexture(0, texture);
		material.setZBufferFunc(quake3::getDepthFunction(groupValue(Shader, i, "depthfunc")));
		const bool depthWrite = Shader.getGroup(i).getIndex("depthwrite") >= 0 ||
			(drawn == 0 && pass != ESNRP_TRANSPARENT);
		material.setFlag(video::EMF_ZWRITE_ENABLE, depthWrite);

		quake3::SBlendFunc blend;
		quake3::getBlendFunc(groupValue(Shader, i, "blendfunc"), blend);
		quake3::getBlendFunc(groupValue(Shader, i, "alphafunc"), blend);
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
	SQ3Texture& q = StageTextures[stage];
	if (q.frequency != 0.f && q.textures.size())
	{
		// a huge or NaN product gets a defined frame
		const s32 n = (s32)q.textures.size();
		const s32 f = core::truncToS32(std::floor((f64)q.frequency * (f64)Time)) % n;
		q.frame = (u32)(f < 0 ? f + n : f);
	}

	const quake3::SVarGroup& group = Shader.getGroup(stage);
	core::matrix4 m2;
	quake3::SModifierFunction function;
	function.function = 0;

	for (u32 g = 0; g < group.variables.size(); ++g)
	{
		const quake3::SVariable& v = group.variables[g];
		u32 pos = 0;
		function.modifier = quake3::isEqual(v.name, pos, (const c8**)kModifiers, 5);
		if (function.modifier == -2)
			continue;
		if (function.modifier == MOD_TCMOD)
			m2.makeIdentity();

		pos = 0;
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
	const u32 n = DrawBuffer->getVertexCount();
	switch (function.tcgen)
	{
	case FN_TEXTURE:
		for (u32 i = 0; i < n; ++i)
			DrawBuffer->Vertices[i].TCoords = SourceBuffer->Vertices[i].TCoords;
		break;
	case FN_LIGHTMAP:
		for (u32 i = 0; i < n; ++i)
			DrawBuffer->Vertices[i].TCoords = SourceBuffer->Vertices[i].TCoords2;
		break;
	case FN_ENVIRONMENT:
	{
		const ICameraSceneNode* camera = SceneManager->getActiveCamera();
		if (!camera)
			break;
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
