// The application object and the per-application hooks of the framework.
