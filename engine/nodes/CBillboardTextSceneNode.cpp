#include "engine/nodes/CBillboardTextSceneNode.h"

#include "engine/gui/IGUIFontBitmap.h"
#include "engine/gui/IGUISpriteBank.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SMesh.h"
#include "engine/os/os.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

namespace ruv
{
namespace scene
{

namespace
{

using Buffer = CMeshBuffer<video::S3DVertex>;

Buffer* bufferOf(SMesh* mesh, u32 i)
{
	return static_cast<Buffer*>(mesh->getMeshBuffer(i));
}

} // namespace

CBillboardTextSceneNode::CBillboardTextSceneNode(s32 id, gui::IGUIFont* font, const wchar_t* text,
	const core::vector3df& position, const core::dimension2d<f32>& size, video::SColor colorTop,
	video::SColor colorBottom)
	: ITextSceneNode(id, position, core::quaternion(), core::vector3df(1.f, 1.f, 1.f)), Font(nullptr),
	  Size(0.f, 0.f), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f), ColorTop(colorTop), ColorBottom(colorBottom),
	  Mesh(nullptr)
{
	Material.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	Material.setMaterialTypeParam(1.f / 255.f);
	Material.setFlag(video::EMF_BACK_FACE_CULLING, false);
	Material.setFlag(video::EMF_LIGHTING, false);
	Material.setFlag(video::EMF_ZBUFFER, true);
	Material.setFlag(video::EMF_ZWRITE_ENABLE, false);

	if (font)
	{
		// a font that claims the bitmap type without being one is refused like any other
		gui::IGUIFontBitmap* bitmap =
			font->getType() == gui::EGFT_BITMAP ? dynamic_cast<gui::IGUIFontBitmap*>(font) : nullptr;
		if (!bitmap)
			os::Printer::log("Sorry, CBillboardTextSceneNode does not support this font type", ELL_INFORMATION);
		else
		{
			Font = bitmap;
			Font->grab();
			Mesh = new (EMH_DEFAULT) SMesh();
			gui::IGUISpriteBank* bank = Font->getSpriteBank();
			const u32 textures = bank ? bank->getTextureCount() : 0;
			for (u32 i = 0; i < textures; ++i)
			{
				Buffer* b = new (EMH_DEFAULT) Buffer();
				b->Material = Material;
				b->Material.setTexture(0, bank->getTexture(i));
				Mesh->addMeshBuffer(b);
				b->drop();
			}
		}
	}
	setText(text);
	setSize(size);
	setAutomaticCulling(EAC_BOX);
}

CBillboardTextSceneNode::~CBillboardTextSceneNode()
{
	if (Font)
		Font->drop();
	if (Mesh)
		Mesh->drop();
}

void CBillboardTextSceneNode::setSize(const core::dimension2d<f32>& size)
{
	Size = size;
	if (Size.width == 0.f)
		Size.width = 1.f;
	if (Size.height == 0.f)
		Size.height = 1.f;
}

video::SMaterial* CBillboardTextSceneNode::getMaterial(u32 i)
{
	if (Mesh && i < Mesh->getMeshBufferCount())
		return &Mesh->getMeshBuffer(i)->getMaterial();
	return &Material;
}

u32 CBillboardTextSceneNode::getMaterialCount() const
{
	return Mesh ? Mesh->getMeshBufferCount() : 0;
}

void CBillboardTextSceneNode::setText(const wchar_t* text)
{
	if (text != Text.c_str())
		Text = text ? text : L"";
	Symbols.clear();
	if (!Mesh)
		return;
	const u32 buffers = Mesh->getMeshBufferCount();
	for (u32 i = 0; i < buffers; ++i)
	{
		bufferOf(Mesh, i)->Vertices.clear();
		bufferOf(Mesh, i)->Indices.clear();
	}
	if (!Font || Text.size() == 0)
		return;
	gui::IGUISpriteBank* bank = Font->getSpriteBank();
	if (!bank)
		return;
	const core::array<core::rect<s32>>& rects = bank->getPositions();
	const core::array<gui::SGUISprite>& sprites = bank->getSprites();
	bool fullLogged = false;

	for (u32 i = 0; i < Text.size(); ++i)
	{
		const wchar_t* c = &Text.c_str()[i];
		// the font's index arrays are not trusted: a glyph naming a sprite, frame, texture
		// or rectangle that is not there is skipped
		const u32 s = Font->getSpriteNoFromChar(c);
		if (s >= sprites.size() || sprites[s].Frames.empty())
			continue;
		const gui::SGUISpriteFrame& frame = sprites[s].Frames[0];
		const u32 n = frame.textureNumber;
		if (n >= buffers || frame.rectNumber >= rects.size() || !bank->getTexture(n))
			continue;
		Buffer* b = bufferOf(Mesh, n);
		// 16-bit indices reach 65536 vertices
		if (b->Vertices.size() + 4 > 65536)
		{
			if (!fullLogged)
				os::Printer::log("Billboard text too long for one glyph texture, rest dropped", ELL_WARNING);
			fullLogged = true;
			continue;
		}
		const core::rect<s32>& r = rects[frame.rectNumber];
		const core::dimension2d<s32>& ts = bank->getTexture(n)->getSize();
		// a texture without size gives texture coordinates 0
		const f32 rW = ts.width ? 1.f / (f32)ts.width : 0.f;
		const f32 rH = ts.height ? 1.f / (f32)ts.height : 0.f;
		const f32 uLeft = (f32)r.topLeft.X * rW - 0.5f * rW;
		const f32 uRight = (f32)r.bottomRight.X * rW + 0.5f * rW;
		const f32 vTop = (f32)r.topLeft.Y * rH - 0.5f * rH;
		const f32 vBottom = (f32)r.bottomRight.Y * rH + 0.5f * rH;

		SSymbolInfo info;
		info.bufferIndex = n;
		info.firstIndex = b->Indices.size();
		info.firstVertex = b->Vertices.size();
		const core::vector3df zero(0.f, 0.f, 0.f);
		b->Vertices.push_back(video::S3DVertex(zero, zero, ColorBottom, core::vector2df(uRight, vBottom)));
		b->Vertices.push_back(video::S3DVertex(zero, zero, ColorTop, core::vector2df(uRight, vTop)));
		b->Vertices.push_back(video::S3DVertex(zero, zero, ColorTop, core::vector2df(uLeft, vTop)));
		b->Vertices.push_back(video::S3DVertex(zero, zero, ColorBottom, core::vector2df(uLeft, vBottom)));
		const u16 f = (u16)info.firstVertex;
		const u16 idx[6] = {f, (u16)(f + 2), (u16)(f + 1), f, (u16)(f + 3), (u16)(f + 2)};
		for (u16 k : idx)
			b->Indices.push_back(k);
		info.kerning = (f32)Font->getKerningWidth(c, i ? c - 1 : nullptr);
		info.width = (f32)r.bottomRight.X - (f32)r.topLeft.X;
		Symbols.push_back(info);
	}
}

void CBillboardTextSceneNode::setColor(const video::SColor& topColor, const video::SColor& bottomColor)
{
	ColorBottom = bottomColor;
	ColorTop = topColor;
	if (!Mesh)
		return;
	for (u32 i = 0; i < Symbols.size(); ++i)
	{
		const SSymbolInfo& s = Symbols[i];
		video::S3DVertex* v = &bufferOf(Mesh, s.bufferIndex)->Vertices[s.firstVertex];
		v[0].Color = bottomColor;
		v[1].Color = topColor;
		v[2].Color = topColor;
		v[3].Color = bottomColor;
	}
}

void CBillboardTextSceneNode::setColor(const video::SColor& overallColor)
{
	setColor(overallColor, overallColor);
}

void CBillboardTextSceneNode::getColor(video::SColor& topColor, video::SColor& bottomColor) const
{
	topColor = ColorTop;
	bottomColor = ColorBottom;
}

void CBillboardTextSceneNode::OnRegisterSceneNode()
{
	ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
	if (!Visible || !Font || !Mesh || !camera)
		return;

	f32 total = 0.f;
	for (u32 i = 0; i < Symbols.size(); ++i)
		total += Symbols[i].kerning + Symbols[i].width;
	// only negatives became 1 once; a total of 0 would divide by zero too
	if (total <= 0.f)
		total = 1.f;

	const core::vector3df p = getAbsolutePosition();
	const core::vector3df& up = camera->getUpVector();
	core::vector3df view = camera->getTarget() - camera->getAbsolutePosition();
	view.normalize();
	core::vector3df horizontal = view.crossProduct(up);
	if (horizontal.getLength() == 0.f)
		horizontal.set(up.Y, up.X, up.Z);
	horizontal.normalize();
	core::vector3df vertical = view.crossProduct(horizontal * (Size.width * 0.5f));
	vertical.normalize();
	vertical *= Size.height * 0.5f;

	core::vector3df start = p - horizontal * (Size.width * 0.5f);
	for (u32 i = 0; i < Symbols.size(); ++i)
	{
		const SSymbolInfo& s = Symbols[i];
		const f32 half = s.width / total * Size.width * 0.5f;
		const core::vector3df centre = start + horizontal * half;
		video::S3DVertex* v = &bufferOf(Mesh, s.bufferIndex)->Vertices[s.firstVertex];
		v[0].Pos = centre + horizontal * half + vertical;
		v[1].Pos = centre + horizontal * half - vertical;
		v[2].Pos = centre - horizontal * half - vertical;
		v[3].Pos = centre - horizontal * half + vertical;
		for (u32 k = 0; k < 4; ++k)
			v[k].Normal = -view;
		start = centre + horizontal * (half + s.kerning / total * Size.width);
	}

	const u32 buffers = Mesh->getMeshBufferCount();
	for (u32 i = 0; i < buffers; ++i)
	{
		Mesh->getMeshBuffer(i)->recalculateBoundingBox();
		Mesh->getMeshBuffer(i)->setDirty(EBT_VERTEX);
	}
	Mesh->recalculateBoundingBox();

	Box = Mesh->getBoundingBox();
	core::matrix4 inverse;
	AbsoluteTransformation.getInverse(inverse);
	inverse.transformBoxEx(Box);

	for (uintptr_t i = 0; i < buffers; ++i)
		SceneManager->registerNodeForRendering(this, &Mesh->getMeshBuffer((u32)i)->getMaterial(), (void*)(i + 1),
			ESNRP_TRANSPARENT);
	ISceneNode::OnRegisterSceneNode();
}

void CBillboardTextSceneNode::render(void* renderData)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	const uintptr_t data = (uintptr_t)renderData;
	if (!driver || !Mesh || data == 0 || data > Mesh->getMeshBufferCount())
		return;
	IMeshBuffer* b = Mesh->getMeshBuffer((u32)(data - 1));
	driver->setTransform(video::ETS_WORLD, core::matrix4());
	driver->setMaterial(b->getMaterial());
	driver->drawMeshBuffer(b);
}

} // namespace scene
} // namespace ruv
