#ifndef RUV_VIDEO_SMATERIAL_LAYER_H_INCLUDED
#define RUV_VIDEO_SMATERIAL_LAYER_H_INCLUDED

#include "engine/core/CMatrix4.h"
#include "engine/core/ruvMemory.h"
#include "engine/video/ITexture.h"

namespace ruv
{
namespace video
{

//! One texture layer of a material: a texture (one reference held) and a texture
//! matrix that exists only once a layer is given one (null stands for the identity).
class SMaterialLayer
{
public:
	SMaterialLayer() : Texture(0), TextureMatrix(0) {}

	SMaterialLayer(const SMaterialLayer& other) : Texture(0), TextureMatrix(0) { *this = other; }

	~SMaterialLayer()
	{
		freeMatrix();
		if (Texture)
			Texture->drop();
	}

	SMaterialLayer& operator=(const SMaterialLayer& other)
	{
		// grab before drop keeps self-assignment safe
		if (other.Texture)
			other.Texture->grab();
		if (Texture)
			Texture->drop();
		Texture = other.Texture;

		if (other.TextureMatrix)
		{
			if (TextureMatrix)
			{
				if (TextureMatrix != other.TextureMatrix)
					*TextureMatrix = *other.TextureMatrix;
			}
			else
				TextureMatrix = newMatrix(*other.TextureMatrix);
		}
		else
			freeMatrix();
		return *this;
	}

	//! The matrix, or null for the identity.
	const core::CMatrix4<f32>* getTextureMatrix() const { return TextureMatrix; }

	//! Writable matrix; made (as the identity) when absent.
	core::CMatrix4<f32>& getTextureMatrixForWrite()
	{
		if (!TextureMatrix)
			TextureMatrix = newMatrix(core::IdentityMatrix);
		return *TextureMatrix;
	}

	void setTextureMatrix(const core::CMatrix4<f32>* m)
	{
		if (m)
			getTextureMatrixForWrite() = *m;
		else
			freeMatrix();
	}

	ITexture* Texture;
	core::CMatrix4<f32>* TextureMatrix;

private:
	static core::CMatrix4<f32>* newMatrix(const core::CMatrix4<f32>& source)
	{
		core::CMatrix4<f32>* m = new (EMH_DEFAULT) core::CMatrix4<f32>(source);
		return m;
	}

	void freeMatrix()
	{
		delete TextureMatrix;
		TextureMatrix = 0;
	}
};

} // namespace video
} // namespace ruv

#endif
