// A component that keeps its instance by hand, as the check refuses.
void Radar::Awake() {
    instance() = this;
}
