#pragma once

class KsPageBase;

// What the main window offers those that work its sections (the keys): the
// pages by section index, which one is shown, and showing another.
class VelSectionHost {
public:
    virtual ~VelSectionHost() = default;
    virtual KsPageBase* Page(int index) = 0;
    virtual int CurrentSection() const = 0;
    virtual void SelectSection(int index) = 0;
};
