#ifndef GAME_INPUT_ACCELEROMETERBASE_H_INCLUDED
#define GAME_INPUT_ACCELEROMETERBASE_H_INCLUDED

//! The latest tilt reading and the reading at the last frame, so that the HUD
//! can see a change between two frames.
class AccelerometerBase
{
public:
	AccelerometerBase();
	virtual ~AccelerometerBase();

	//! A new reading; widens the seen minimum and maximum of each axis.
	virtual void moved(float x, float y, float z);

	//! previous = current
	void update(int now);
	void clear() { update(0); }
	void _calcAngles() {}

	float x, y, z;
	float prevX, prevY, prevZ;
	float minX, minY, minZ;
	float maxX, maxY, maxZ;
	float angles[6];
};

//! The phone's accelerometer, whose axes point the other way.
class AccelerometerRiruPre : public AccelerometerBase
{
public:
	void moved(float x, float y, float z) override;
};

#endif
