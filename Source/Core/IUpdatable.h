#pragma once

// Something advanced and drawn once per frame.
class IUpdatable {
public:
    virtual void Update(float elapsedSeconds) = 0;
    virtual void Draw() = 0;

protected:
    ~IUpdatable() = default;
};
