#include "platform/ui/TfrSimples_QZM.h"

#include <QApplication>

#include "platform/db/TDAOFactory.h"
#include "platform/ui/TFieldsContainer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/Toolbar.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QToolButton>

#include <bit>

namespace zorv {

TfrSimples_QZM::TfrSimples_QZM(QWidget *parent) : QWidget(parent) {}

TfrSimples_QZM::~TfrSimples_QZM()
{
    // QWidget's destructor deletes the controls after the subclasses are
    // gone; a control losing the focus or its text on the way out must not
    // call a handler of a screen that no longer exists.
    for (QObject *child : findChildren<QObject *>())
        child->blockSignals(true);
    if (qApp)
        QObject::disconnect(qApp, nullptr, this, nullptr);
}

namespace {

// The screen an object belongs to: the nearest screen among its parents,
// so a screen shown inside another keeps its own toolbars and containers.
const TfrSimples_QZM *telaDe(const QObject *o)
{
    for (const QObject *p = o->parent(); p; p = p->parent())
        if (auto *t = qobject_cast<const TfrSimples_QZM *>(p))
            return t;
    return nullptr;
}

// The lowest bit of a set: the one a refusal names.
int primeiroBit(int bits) { return bits ? int(1u << std::countr_zero(unsigned(bits))) : int(pmAcessar); }

// Wraps a field container's validation: saving a new record needs pmIncluir,
// a loaded one pmAlterar; the screen's own validation runs after.
struct ValidacaoComPermissao {
    QPointer<TfrSimples_QZM> tela;
    int (*bits)(const TfrSimples_QZM &, const TFieldsContainer &);
    TFieldsContainer::TFlagEvent anterior;
    void operator()(TFieldsContainer &c, bool &inconsistente) const
    {
        const int exigida = c.IsNovo() ? pmIncluir : pmAlterar;
        if (tela && !(bits(*tela, c) & exigida)) {
            inconsistente = true;
            tela->RecusaPermissao(exigida);
            return;
        }
        if (anterior)
            anterior(c, inconsistente);
    }
};

// Wraps a field container's BeforeDelete: deleting needs pmExcluir.
struct ExclusaoComPermissao {
    QPointer<TfrSimples_QZM> tela;
    int (*bits)(const TfrSimples_QZM &, const TFieldsContainer &);
    TFieldsContainer::TFlagEvent anterior;
    void operator()(TFieldsContainer &c, bool &recusa) const
    {
        if (tela && !(bits(*tela, c) & pmExcluir)) {
            recusa = true;
            tela->RecusaPermissao(pmExcluir);
            return;
        }
        if (anterior)
            anterior(c, recusa);
    }
};

} // namespace

void TfrSimples_QZM::Inicializar()
{
    if (m_inicializado)
        return;
    m_inicializado = true;
    FormCreate();
    AfterAddButtons();
    AplicaPermissoes();
}

QString TfrSimples_QZM::NomeClasse() const
{
    if (!m_nomeClasse.isEmpty())
        return m_nomeClasse;
    const QString nome = QString::fromLatin1(metaObject()->className());
    return nome.mid(nome.lastIndexOf(QLatin1Char(':')) + 1);
}

QString TfrSimples_QZM::NomePermissao() const { return TControleUsuario::NomeTela(NomeClasse()); }

int TfrSimples_QZM::permissoesDe(const QString &nome) const
{
    if (!TControleUsuario::AplicaPermissoes())
        return pmTodas;
    const QString chave = nome.toUpper();
    auto it = m_permissoes.constFind(chave);
    if (it != m_permissoes.cend())
        return it.value();
    int bits = pmNenhuma;
    try {
        bits = TControleUsuario().PermissoesSessao(nome);
    } catch (const std::exception &e) {
        qWarning("Permissões da tela %s: %s", qPrintable(nome), e.what());
    }
    m_permissoes.insert(chave, bits);
    return bits;
}

int TfrSimples_QZM::Permissoes() const { return permissoesDe(NomePermissao()); }

void TfrSimples_QZM::RecusaPermissao(int permissao)
{
    DlgInfOk(TControleUsuario::MensagemSemPermissao(permissao));
}

void TfrSimples_QZM::AplicaPermissoes()
{
    const int bits = Permissoes();
    for (Toolbar *t : findChildren<Toolbar *>()) {
        if (telaDe(t) != this)
            continue;
        t->OnRecusa = [this](QToolButton *, int exigidas) { RecusaPermissao(primeiroBit(exigidas)); };
        t->AplicaPermissoes(bits);
    }
    protegeContainers();
}

void TfrSimples_QZM::protegeContainers()
{
    // A container with a privilege name answers to it; the others to the screen.
    const auto bitsDoContainer = [](const TfrSimples_QZM &tela, const TFieldsContainer &c) {
        const QString privilegio = c.GetPrivilegioForm().trimmed();
        return privilegio.isEmpty() ? tela.Permissoes() : tela.permissoesDe(TControleUsuario::NomeTela(privilegio));
    };
    for (TFieldsContainer *c : findChildren<TFieldsContainer *>()) {
        if (telaDe(c) != this)
            continue;
        if (!c->OnValidateOK.target<ValidacaoComPermissao>())
            c->OnValidateOK = ValidacaoComPermissao{this, bitsDoContainer, std::move(c->OnValidateOK)};
        if (!c->BeforeDelete.target<ExclusaoComPermissao>())
            c->BeforeDelete = ExclusaoComPermissao{this, bitsDoContainer, std::move(c->BeforeDelete)};
    }
}

void TfrSimples_QZM::SetListaObj(const TListaObj &lista) { m_lista = lista; }

void TfrSimples_QZM::SetListaDAO(const QList<TDAOFactory *> &lista)
{
    m_listaDAO.clear();
    for (TDAOFactory *m : lista)
        m_listaDAO << m;
}

QList<TDAOFactory *> TfrSimples_QZM::ListaDAO() const
{
    QList<TDAOFactory *> out;
    for (const auto &p : m_listaDAO)
        out << p.data();
    return out;
}

void TfrSimples_QZM::AddAfterClose(std::function<void(TfrSimples_QZM &)> callback)
{
    if (callback)
        m_afterClose.push_back(std::move(callback));
}

void TfrSimples_QZM::showEvent(QShowEvent *event)
{
    Inicializar();
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
        // A screen that set its containers' events after FormCreate keeps them guarded.
        protegeContainers();
    }
}

void TfrSimples_QZM::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    FormClose();
    QWidget::closeEvent(event);
    const auto callbacks = std::move(m_afterClose);
    m_afterClose.clear();
    for (const auto &cb : callbacks)
        cb(*this);
    if (testAttribute(Qt::WA_DeleteOnClose) && !m_destruido) {
        m_destruido = true;
        FormDestroy();
    }
}

void TfrSimples_QZM::keyPressEvent(QKeyEvent *event)
{
    m_teclaTratada = false;
    FormKeyDown(event);
    QWidget::keyPressEvent(event);
    if (m_teclaTratada)
        event->accept();
}

bool TfrSimples_QZM::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        OnActivate();
    return QWidget::event(event);
}

} // namespace zorv
