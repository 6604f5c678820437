// For scripts/android-check: parses each Gradle file given (syntax only: Gradle's own classes
// are not there) and prints the parser's errors.
import org.codehaus.groovy.control.CompilationUnit
import org.codehaus.groovy.control.Phases

args.each { path ->
  def unit = new CompilationUnit()
  unit.addSource(new File(path))
  unit.compile(Phases.CONVERSION)
}
println "parsed ${args.length} Gradle files"
