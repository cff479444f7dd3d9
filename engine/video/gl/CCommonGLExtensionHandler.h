#ifndef RUV_VIDEO_CCOMMON_GL_EXTENSION_HANDLER_H_INCLUDED
#define RUV_VIDEO_CCOMMON_GL_EXTENSION_HANDLER_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace video
{

//! The renderer's limits and its table of GL extensions. The limits are those of the
//! phone's renderer, whatever the GL underneath offers: one texture unit, one light,
//! no user clip planes, and no extension flag set (so no NPOT textures and no FBOs).
class CCommonGLExtensionHandler
{
public:
	enum
	{
		OPENGL_FEATURE_COUNT = 357,
		IRR_ARB_point_sprite = 34,
		IRR_ARB_texture_non_power_of_two = 50,
		IRR_EXT_framebuffer_object = 100,
		IRR_EXT_texture_filter_anisotropic = 143,
		IRR_OES_framebuffer_object = 312,
		IRR_OES_point_sprite = 316,
		IRR_OES_texture_npot = 339
	};

	//! The last values given to glActiveTexture and glClientActiveTexture.
	struct SExtensionShadowState
	{
		u32 ActiveTexture;
		u32 ClientActiveTexture;
	};

	CCommonGLExtensionHandler();

	//! Takes no feature flag from the GL underneath; it only notes whether GL draws
	//! 32-bit index lists (GL_OES_element_index_uint).
	void initExtensions(bool stencilBuffer);
	bool queryOpenGLFeature(u32 feature) const
	{
		return feature < OPENGL_FEATURE_COUNT && (FeatureAvailable[feature / 32] >> (feature % 32)) & 1;
	}
	//! Logs every entry of the feature table with " true" or " false".
	void dump() const;
	static const char* getFeatureString(u32 feature);

	bool HasStencilBuffer;
	//! GL takes GL_UNSIGNED_INT index lists.
	bool HasElementIndexUint;
	u32 MaxTextureUnits;
	u32 MaxLights;
	f32 MaxAnisotropy;
	u32 MaxUserClipPlanes;
	SExtensionShadowState ExtensionShadow;
	u32 FeatureAvailable[(OPENGL_FEATURE_COUNT + 31) / 32];

	static const bool MultiTextureExtension = true;
	static const bool TextureCompressionExtension = true;
};

} // namespace video
} // namespace ruv

#endif
