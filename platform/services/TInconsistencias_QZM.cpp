/*
 * Collects error, warning and information items in the order they are added and turns them into
 * display lines, a pass or fail result and a window. Every Add variant ends in the one full Add;
 * Execute hands the list to the dialog service in use, while the window methods and FocaItem go
 * through a single view pointer shared by all lists in the process. A row chosen in that view
 * comes back through TVisaoInconsistencias::escolhido and goes out as the ExecuteItem signal.
 */
#include "platform/services/TInconsistencias_QZM.h"

#include "platform/rtl/TextMarkers.h"
#include "platform/services/Dialogs.h"

namespace zorv {

namespace {

QString prefixo(TTipoInconsistencia tipo)
{
    switch (tipo) {
    case tiErro: return QStringLiteral("Erro: ");
    case tiAtencao: return QStringLiteral("Atenção: ");
    case tiInformativo: return QStringLiteral("Informação: ");
    }
    // A value outside the three kinds gets no prefix, so its line is the text alone.
    return QString();
}

TVisaoInconsistencias *&visao()
{
    // Null until SetVisao is called; meanwhile the window methods do nothing and FocaItem returns
    // false.
    static TVisaoInconsistencias *v = nullptr;
    return v;
}
} // namespace

TInconsistencias_QZM::TInconsistencias_QZM(QObject *owner) : QObject(owner) {}

// The window stays: the person may still be reading it.
TInconsistencias_QZM::~TInconsistencias_QZM() = default;

void TInconsistencias_QZM::Clear() { m_itens.clear(); }

void TInconsistencias_QZM::Add(TTipoInconsistencia tipo, const QString &texto, bool exibir, QObject *controle,
                               int categoria, const QJsonObject &detalhes)
{
    TItemInconsistencia item;
    item.tipo = tipo;
    item.texto = texto;
    item.exibir = exibir;
    item.controle = controle;
    item.categoria = categoria;
    item.detalhes = detalhes;
    m_itens.push_back(std::move(item));
}

void TInconsistencias_QZM::Add_Erro(const QString &texto, bool exibir, QObject *controle, int categoria,
                                    const QJsonObject &detalhes)
{
    Add(tiErro, texto, exibir, controle, categoria, detalhes);
}

void TInconsistencias_QZM::Add_Atencao(const QString &texto, bool exibir, QObject *controle, int categoria,
                                       const QJsonObject &detalhes)
{
    Add(tiAtencao, texto, exibir, controle, categoria, detalhes);
}

void TInconsistencias_QZM::Add_Informativo(const QString &texto, bool exibir, QObject *controle, int categoria,
                                           const QJsonObject &detalhes)
{
    Add(tiInformativo, texto, exibir, controle, categoria, detalhes);
}

// The three short forms fix exibir to true and categoria to 0.
void TInconsistencias_QZM::Add_Erro(const QString &texto, QObject *controle, const QJsonObject &detalhes)
{
    Add(tiErro, texto, true, controle, 0, detalhes);
}

void TInconsistencias_QZM::Add_Atencao(const QString &texto, QObject *controle, const QJsonObject &detalhes)
{
    Add(tiAtencao, texto, true, controle, 0, detalhes);
}

void TInconsistencias_QZM::Add_Informativo(const QString &texto, QObject *controle, const QJsonObject &detalhes)
{
    Add(tiInformativo, texto, true, controle, 0, detalhes);
}

int TInconsistencias_QZM::countTipo(TTipoInconsistencia tipo) const
{
    int n = 0;
    // Hidden items are counted too.
    for (const TItemInconsistencia &item : m_itens)
        n += item.tipo == tipo ? 1 : 0;
    return n;
}

QString TInconsistencias_QZM::Linha(const TItemInconsistencia &item)
{
    // Markers are interpreted only here, so the stored text keeps them.
    return prefixo(item.tipo) + interpretMarkers(item.texto);
}

QStringList TInconsistencias_QZM::Linhas() const
{
    QStringList out;
    for (const TItemInconsistencia &item : m_itens)
        if (item.exibir)
            out << Linha(item);
    return out;
}

QString TInconsistencias_QZM::Texto() const { return Linhas().join(u'\n'); }

bool TInconsistencias_QZM::Execute()
{
    bool algumaVisivel = false;
    for (const TItemInconsistencia &item : m_itens)
        algumaVisivel = algumaVisivel || item.exibir;
    // Under TaskDialogs this call raises when there is an error line, and Execute then does not
    // return a result.
    if (algumaVisivel && !m_silencioso)
        dialogService().showInconsistencies(*this);
    // Worked out even when nothing was shown, so a silenced list still reports its errors.
    return CountErros() == 0;
}

bool TInconsistencias_QZM::FocaItem(int index)
{
    if (index < 0 || index >= Count() || !visao())
        return false;
    return visao()->foca(m_itens[size_t(index)].controle);
}

void TInconsistencias_QZM::escolhido(int index)
{
    if (index < 0 || index >= Count())
        return; // the list changed since the window was filled
    emit ExecuteItem(index);
}

void TInconsistencias_QZM::MostraJanela()
{
    // The view receives the current window, and whatever it returns takes its place for the next
    // call and for Fecha.
    if (visao())
        m_janela = visao()->mostra(*this, m_janela);
}

void TInconsistencias_QZM::Fecha()
{
    if (m_janela && visao())
        visao()->fecha(m_janela); // the window deletes itself
}

void TInconsistencias_QZM::SetVisao(TVisaoInconsistencias *v) { visao() = v; }

TVisaoInconsistencias::~TVisaoInconsistencias() = default;

void TVisaoInconsistencias::escolhido(TInconsistencias_QZM &lista, int index) { lista.escolhido(index); }

// Takes the raw texts of the errors, hidden ones included, with no prefix and with markers left
// in, unlike Linhas.
QString TInconsistencias_QZM::TextoErros(int maximo) const
{
    QStringList linhas;
    int erros = 0;
    for (const auto &item : m_itens) {
        if (item.tipo != tiErro)
            continue;
        // Counting goes on past the limit so the last line can tell how many were left out: 5
        // errors with maximo 2 give two texts and "… e mais 3 item(s).".
        if (++erros <= maximo)
            linhas << item.texto;
    }
    if (erros > maximo)
        linhas << QStringLiteral("… e mais %1 item(s).").arg(erros - maximo);
    return linhas.join(QLatin1Char('\n'));
}

} // namespace zorv
